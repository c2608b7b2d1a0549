#pragma once
// Program versions are compared number by number ("2.0.0.1000" is newer than "2.0.0.327"),
// a missing number counting as 0 ("2.0" is "2.0.0.0").

#include <QString>

// Whether the announced version is newer than the local one. An empty announcement, or one
// that is not dot-separated numbers, never is.
bool is_announced_version_newer(const QString& announced, const QString& local);
