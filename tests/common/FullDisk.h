#pragma once
// A small, full disk for the tests of what a writer does when the disk is
// full: a tmpfs of 16 KB (or of the size given, such as "4m") mounted on a
// temporary folder (only root may mount), on which the test first puts the
// files that must survive and then fills every byte left. Unmounted when
// the object goes.
//
//   testdisk::FullDisk disk;
//   if (!disk.mounted()) QSKIP(qPrintable(disk.whyNot()));
//   QVERIFY(disk.put("lista.xls", "the old export"));
//   QVERIFY(disk.fill());
//   ... write disk.path("lista.xls"), expect a failure ...
//   QCOMPARE(disk.read("lista.xls"), QByteArray("the old export"));
//   QCOMPARE(disk.files(), QStringList{"lista.xls"});   // nothing left behind

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

namespace testdisk {

class FullDisk {
 public:
  static constexpr const char* FillerName = ".filler";

  explicit FullDisk(const QString& size = QStringLiteral("16k")) {
    if (geteuid() != 0) {
      why_ = QStringLiteral("a full disk needs a tmpfs mount, which only root may make");
      return;
    }
    if (!dir_.isValid()) {
      why_ = QStringLiteral("no temporary folder for the mount");
      return;
    }
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                          QStringLiteral("-o"), QStringLiteral("size=") + size,
                                          QStringLiteral("tmpfs"), dir_.path()});
    if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit ||
        mount.exitCode() != 0) {
      why_ = QStringLiteral("mounting a tmpfs failed: ") +
             QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
      return;
    }
    mounted_ = true;
  }

  ~FullDisk() {
    if (!mounted_) return;
    if (QProcess::execute(QStringLiteral("umount"), {dir_.path()}) != 0)
      QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir_.path()});
  }

  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool mounted() const { return mounted_; }
  QString whyNot() const { return why_; }
  QString path(const QString& name = QString()) const {
    return name.isEmpty() ? dir_.path() : QDir(dir_.path()).filePath(name);
  }

  // Puts a file on the disk (before fill()).
  bool put(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
  }
  QByteArray read(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Fills every byte left; true when the disk then takes no more.
  bool fill() const {
    QFile f(path(QString::fromLatin1(FillerName)));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    for (const int chunk : {4096, 512, 1}) {
      const QByteArray bytes(chunk, 'x');
      while (f.write(bytes) == chunk) {
      }
    }
    f.close();
    QFile probe(path(QStringLiteral(".probe")));
    const bool full = probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                      probe.write("x", 1) != 1;
    probe.close();
    probe.remove();
    return full;
  }

  // The files on the disk, the filler left out, sorted by name.
  QStringList files() const {
    QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeAll(QString::fromLatin1(FillerName));
    return names;
  }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
  QString why_;
};

}  // namespace testdisk
