#pragma once
// Shared by the database*.cpp files only.
#include <exception>

#include "engine/core/log.h"
#include "server/database/database.h"
#include "server/database/database_connection.h"
#include "server/database/database_values.h"

namespace dm {

template <typename Body>
DbStatus Database::Guarded(const char* operation, Body&& body) {
    try {
        body();
        return {};
    } catch (const std::exception& e) {
        // A DatabaseError names the statement and SQLite's reason; anything else is a fault of ours that
        // must not take the server down with it.
        log::Error("{} failed: {}", operation, e.what());
        return DbStatus::Failed(e.what());
    }
}

template <typename Body>
void Database::BuildSave(SaveBatch& batch, Body&& body) {
    struct Scope {
        SaveBatch*& slot;
        ~Scope() { slot = nullptr; }
    } scope{batch_};
    batch_ = &batch;
    saveTime_ = UtcNowText();
    body();
}

}  // namespace dm
