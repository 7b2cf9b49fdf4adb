#pragma once

#include <QString>

#include <cstddef>
#include <functional>

class TMainForm;
struct ShownSessions;

// A progress callback for a pass over the shown sessions' records: it moves the window's gauge
// with `caption` and the session's number, once per block of records at most.
std::function<void(std::size_t, std::size_t, std::size_t)> sessionProgress(TMainForm& window,
                                                                           const ShownSessions& data,
                                                                           const QString& caption);
