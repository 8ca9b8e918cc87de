// The manager's watch over the database file: a file deleted, replaced or made read-only under the
// running server stops the logins (the players in the world stay), is reported at every save while it
// lasts, and at stop the characters are written into the file the path names.
#include "engine/core/log.h"
#include "server/database/database.h"
#include "server/lobby/network_manager_mmo.h"

namespace dm {

void NetworkManagerMMO::WatchDatabaseFile() {
    const DbStatus file = database_.CheckFile();
    if (!file) {
        if (fileProblem_.empty())
            log::Error(
                "DATABASE FILE NOT USABLE: {}. Logins are refused until it is back; the players in the "
                "world stay and are saved when it is (or at the stop, into {})",
                file.error(), database_.databaseFile().string());
        else if (file.error() != fileProblem_)
            log::Error("DATABASE FILE NOT USABLE: {}", file.error());
        fileProblem_ = file.error();
        return;
    }
    if (!fileProblem_.empty())
        log::Warning("the database file {} is usable again: saving and accepting logins",
                     database_.databaseFile().string());
    fileProblem_.clear();
}

DbStatus NetworkManagerMMO::DatabaseUsable() {
    WatchDatabaseFile();
    if (!fileProblem_.empty()) return DbStatus::Failed(fileProblem_);
    // A login would be written behind saves that do not go in (a full disk): its player could not be saved.
    if (database_.SavesFailing()) return DbStatus::Failed("the saves are failing and being tried again");
    return {};
}

void NetworkManagerMMO::ReturnDatabaseToPath() {
    const DbStatus file = database_.CheckFile();
    if (file) return;
    log::Error("stop: {}", file.error());
    if (DbStatus back = database_.ReturnToPath(); !back)
        log::Error("stop: the characters cannot be written into {}: {}", database_.databaseFile().string(),
                   back.error());
}

}  // namespace dm
