// The game thread's side of the writer thread: saves recorded here and queued there, and what became of
// them. The writer runs nothing of the game; every log line and every `done` runs here, in Poll.
#include <sqlite3.h>

#include <algorithm>

#include "server/database/database_batch.h"
#include "server/database/database_internal.h"
#include "server/database/database_saved_rows.h"
#include "server/database/database_writer.h"
#include "world/player/player.h"

namespace dm {

DbStatus Database::QueueSaveMany(const std::vector<Player*>& players, bool online, SaveDone done) {
    auto batch = std::make_unique<SaveBatch>();
    batch->ReserveLike(lastSaveMany_.statements, lastSaveMany_.values, lastSaveMany_.textBytes);
    try {
        BuildSave(*batch, [&] {
            for (const Player* player : players)
                if (player) SaveCharacterRows(*player, online, true);
        });
        lastSaveMany_ = {batch->Statements(), batch->Values(), batch->TextBytes()};
    } catch (const std::exception& e) {
        // What the memory of written rows took in for this save will never be written.
        savedRows_->ForgetAll();
        log::Error("CharacterSaveMany failed, nothing of {} player(s) was saved: {}", players.size(), e.what());
        return DbStatus::Failed(e.what());
    }
    return Queue("CharacterSaveMany", std::move(batch), std::move(done));
}

DbStatus Database::QueueSave(const Player& player, bool online, SaveDone done) {
    auto batch = std::make_unique<SaveBatch>();
    DbStatus built = Guarded("CharacterSave", [&] { BuildSave(*batch, [&] { SaveCharacterRows(player, online, false); }); });
    if (!built) {
        savedRows_->ForgetAll();
        return built;
    }
    return Queue("CharacterSave", std::move(batch), std::move(done));
}

DbStatus Database::Queue(const char* operation, std::unique_ptr<SaveBatch> batch, SaveDone done) {
    if (!writer_) {
        savedRows_->ForgetAll();
        log::Error("{} failed: the database is not connected", operation);
        return DbStatus::Failed("the database is not connected");
    }
    QueuedSave queued{batch->accounts, std::move(done)};
    std::sort(queued.accounts.begin(), queued.accounts.end());
    queued.accounts.erase(std::unique(queued.accounts.begin(), queued.accounts.end()), queued.accounts.end());
    for (const std::string& account : queued.accounts) ++queuedAccounts_[account];
    const uint64_t id = writer_->Submit(std::move(batch));
    queued_.emplace(id, std::move(queued));
    return {};
}

void Database::Poll() {
    if (writer_) HandleWriterEvents(writer_->TakeEvents());
}

void Database::HandleWriterEvents(const std::vector<DatabaseWriter::Event>& events) {
    for (const DatabaseWriter::Event& event : events) {
        if (event.kind == DatabaseWriter::Event::Kind::kFailed) {
            writerFailing_ = true;
            log::Error("saving failed, trying again every {} ms until it works ({} save(s) waiting): {}",
                       kRetryDelay.count(), queued_.size(), event.error);
            continue;
        }
        auto it = queued_.find(event.job);
        if (it == queued_.end()) continue;
        QueuedSave save = std::move(it->second);
        queued_.erase(it);
        for (const std::string& account : save.accounts)
            if (auto a = queuedAccounts_.find(account); a != queuedAccounts_.end() && --a->second <= 0)
                queuedAccounts_.erase(a);
        DbStatus status;
        if (event.kind == DatabaseWriter::Event::Kind::kCommitted) {
            if (writerFailing_) log::Info("saving works again: the waiting saves are in the file");
            writerFailing_ = false;
        } else {
            status = DbStatus::Failed("the database closed before the save was written");
        }
        if (save.done) save.done(status);
    }
}

std::vector<std::string> Database::Flush(std::chrono::steady_clock::duration timeout) {
    if (!writer_) return {};
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    // In short waits, so that the failures and commits are logged as they come.
    constexpr std::chrono::milliseconds kStep{100};
    // Until every save queued here had its event handled: what a `done` queues in turn (a coin order's
    // second step) is waited for too.
    while (!queued_.empty()) {
        const auto left = giveUp - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        writer_->WaitUntilIdle(std::min<std::chrono::steady_clock::duration>(left, kStep));
        Poll();
    }
    return writer_->PendingCharacters();
}

bool Database::HasQueuedSaves(const std::string& account) const { return queuedAccounts_.count(account) > 0; }

size_t Database::QueuedSaves() const { return queued_.size(); }

void Database::StartWriter() {
    auto connection = std::make_unique<db::Connection>(databaseFile_);
    if (observer_) connection->SetStatementObserver(observer_);
    sqlite3_busy_timeout(connection->handle(), kBusyTimeoutMs);
    // The journal mode belongs to the file (set by the first connection); these belong to the connection.
    connection->Exec("PRAGMA synchronous=NORMAL");
    connection->Exec("PRAGMA cache_size=-65536");
    writer_ = std::make_unique<DatabaseWriter>(std::move(connection), kRetryDelay);
}

void Database::StopWriter() {
    if (!writer_) return;
    // Out of writer_ first: what the last events' `done` queue is refused, not left in a stopped queue.
    const std::unique_ptr<DatabaseWriter> writer = std::move(writer_);
    const std::vector<std::string> unsaved = writer->PendingCharacters();
    writer->Stop();
    HandleWriterEvents(writer->TakeEvents());
    if (!unsaved.empty())
        log::Error("the database closed with the saves of {} character(s) not written", unsaved.size());
    queued_.clear();
    queuedAccounts_.clear();
    ordersInFlight_.clear();
    writerFailing_ = false;
}

}  // namespace dm
