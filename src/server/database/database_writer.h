#pragma once
// DatabaseWriter: the thread that commits the game's saves, on a connection of its own, so that the
// game thread never waits on SQLite for them (database*.cpp only).
//
// The game thread hands it whole batches (database_batch.h) and goes on at once; the writer commits them
// one by one in the order they came, each in one transaction. A batch that fails (an outside writer
// holds the lock past the busy timeout, a trigger refuses a row, the disk is full) is rolled back and
// tried again after a pause, and the batches behind it wait: a later batch never lands before an earlier
// one, so the file never goes back to an older state of a character. What happened is reported back as
// events, which the game thread takes, logs and acts on (the writer itself logs nothing: the log's sinks
// belong to the game thread).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/database/database_batch.h"

namespace dm {

struct DatabaseWriterEvent {
    enum class Kind {
        kCommitted,  // the job is in the file
        kFailed,     // the job at the front failed for the first time since the last commit; tried again
        kDropped,    // the writer stopped with the job not committed
    };
    Kind kind;
    uint64_t job;
    std::string error;  // kFailed: SQLite's reason
};

class DatabaseWriter {
public:
    using JobId = uint64_t;

    using Event = DatabaseWriterEvent;

    // Starts the thread. `retryDelay`: the pause before a failed batch is tried again.
    DatabaseWriter(std::unique_ptr<db::Connection> connection, std::chrono::milliseconds retryDelay);
    // Stop().
    ~DatabaseWriter();
    DatabaseWriter(const DatabaseWriter&) = delete;
    DatabaseWriter& operator=(const DatabaseWriter&) = delete;

    // Queues the batch behind every earlier one; never waits for the database.
    JobId Submit(std::unique_ptr<SaveBatch> batch);
    // What happened since the last call, in order.
    std::vector<Event> TakeEvents();
    // Waits until every job submitted so far is committed, or `timeout` has passed; true when they are.
    // Failed jobs are tried again meanwhile.
    bool WaitUntilIdle(std::chrono::steady_clock::duration timeout);
    // Jobs submitted and not committed yet.
    size_t Pending() const;
    // The characters of the jobs not committed yet, each once.
    std::vector<std::string> PendingCharacters() const;
    // Ends the thread once the attempt in hand is over; the jobs not committed are reported kDropped.
    void Stop();

private:
    struct Job {
        JobId id;
        std::unique_ptr<SaveBatch> batch;
    };
    void Run();

    std::unique_ptr<db::Connection> connection_;
    const std::chrono::milliseconds retryDelay_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a job came, or stop
    std::condition_variable idle_;  // a job was committed
    std::deque<Job> queue_;         // the front one is the one in hand
    std::vector<Event> events_;
    JobId nextId_ = 1;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace dm
