#include "SaveFile.h"

namespace platform {

bool CommitSaveFile(QSaveFile& file, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = why;
    // Marks the new file as unwanted; commit() then removes it.
    file.cancelWriting();
    file.commit();
    return false;
  };
  if (!file.isOpen()) {
    if (error) *error = file.errorString();
    return false;
  }
  // A write that failed, or a buffered rest that does not fit.
  if (file.error() != QFileDevice::NoError) return fail(file.errorString());
  if (!file.flush() || file.error() != QFileDevice::NoError) return fail(file.errorString());
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  if (file.write(bytes) != bytes.size()) {
    const QString why = file.errorString();
    file.cancelWriting();
    file.commit();
    if (error) *error = why;
    return false;
  }
  return CommitSaveFile(file, error);
}

}  // namespace platform
