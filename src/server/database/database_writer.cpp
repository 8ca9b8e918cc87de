/*
 * Commits queued batches on one thread, with mutex_ guarding the queue, the events and the stop
 * flag. Submit appends a job and wakes Run, which tries the front job with the mutex released and
 * removes it only on success. Outcomes collect in events_ until TakeEvents empties it. Stop joins
 * the thread before it clears the queue and closes the connection, so neither goes away under a
 * running attempt.
 */
#include "server/database/database_writer.h"

#include <algorithm>
#include <exception>
#include <unordered_set>
#include <utility>

namespace dm {

// thread_ is the last member declared, so everything Run uses is constructed before the thread
// starts.
DatabaseWriter::DatabaseWriter(std::unique_ptr<db::Connection> connection, std::chrono::milliseconds retryDelay)
    : connection_(std::move(connection)), retryDelay_(retryDelay), thread_([this] { Run(); }) {}

DatabaseWriter::~DatabaseWriter() { Stop(); }

DatabaseWriter::JobId DatabaseWriter::Submit(std::unique_ptr<SaveBatch> batch) {
    JobId id;
    {
        const std::lock_guard lock(mutex_);
        id = nextId_++;
        queue_.push_back(Job{id, std::move(batch)});
    }
    wake_.notify_one();
    return id;
}

std::vector<DatabaseWriter::Event> DatabaseWriter::TakeEvents() {
    const std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
}

bool DatabaseWriter::WaitUntilIdle(std::chrono::steady_clock::duration timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty(); });
}

size_t DatabaseWriter::Pending() const {
    const std::lock_guard lock(mutex_);
    return queue_.size();
}

std::vector<std::string> DatabaseWriter::PendingCharacters() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Job& job : queue_)
        for (const std::string& name : job.batch->characters)
            if (seen.insert(name).second) names.push_back(name);
    return names;
}

void DatabaseWriter::Stop() {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without the mutex: Run must lock it again to finish its attempt, and holding it here
    // would deadlock.
    if (thread_.joinable()) thread_.join();
    const std::lock_guard lock(mutex_);
    for (const Job& job : queue_) events_.push_back({Event::Kind::kDropped, job.id, {}});
    queue_.clear();
    idle_.notify_all();
    // Closing checkpoints the log into the file; the game thread's connection may still be open.
    connection_.reset();
}

void DatabaseWriter::Run() {
    bool failing = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        // The front job stays in the queue while it is tried, so that it counts as pending; only this
        // thread removes it.
        const SaveBatch& batch = *queue_.front().batch;
        const JobId id = queue_.front().id;
        // Submit may append while the lock is off: push_back on a deque leaves references to its
        // elements valid.
        lock.unlock();
        std::string error;
        try {
            batch.Run(*connection_);
        } catch (const std::exception& e) {
            error = e.what();
        }
        lock.lock();
        if (error.empty()) {
            queue_.pop_front();
            events_.push_back({Event::Kind::kCommitted, id, {}});
            failing = false;
            idle_.notify_all();
            continue;
        }
        // One report per run of failures: three failed tries and then a commit give one kFailed
        // and one kCommitted.
        if (!failing) events_.push_back({Event::Kind::kFailed, id, std::move(error)});
        failing = true;
        // Only stopping cuts the pause short; a Submit that wakes the thread here does not.
        wake_.wait_for(lock, retryDelay_, [this] { return stopping_; });
    }
}

}  // namespace dm
