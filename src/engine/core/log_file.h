#pragma once
// A log file beside the console for the logger of log.h.
#include <cstddef>
#include <string>

namespace dm::log {

// Writes every line into `path` too, as on the console: once the file holds `maxBytes` it is renamed with
// a number before its extension (server.log becomes server.1.log, server.1.log server.2.log, ...), and past `files` in all (the current one and the rotated ones) the
// oldest is deleted. Empty on success, else why the file cannot be written (its folder is made when
// missing).
std::string AddRotatingFile(const std::string& path, size_t maxBytes, size_t files);

}  // namespace dm::log
