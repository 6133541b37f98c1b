#pragma once
// Writing a file all or nothing. QSaveFile keeps what is written in a
// buffer, and its commit() does not look at how the flush of that buffer
// went: on a full disk it puts an empty file in place of the old one and
// reports success. These check every write and the flush before the new
// file replaces the old one; on any failure the old file stays as it was
// and no temporary file is left behind.
//
//   QSaveFile f(path);
//   if (!f.open(QIODevice::WriteOnly)) ...;
//   f.write(...);                                  // any number of writes
//   if (!platform::CommitSaveFile(f, &why)) ...;   // the old file is intact
//
//   platform::WriteFileAtomically(path, bytes, &why);

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace platform {

// Commits an open QSaveFile whose content has been written. True when all
// of it reached the disk and replaced the old file; otherwise the new file
// is thrown away and *error says why (the system's words).
bool CommitSaveFile(QSaveFile& file, QString* error = nullptr);

// Writes bytes to path the same way.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace platform
