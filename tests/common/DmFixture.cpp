/*
 * Keeps one starting database per test process in a temporary folder. upgradedTemplate creates it,
 * opens it once through openDm and remembers its path, and copyOfUpgraded gives each writing test
 * its own copy. openDm sets the global dm and openDml builds on it, so openDml needs openDm first.
 */
#include "DmFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "TestDb.h"
#include "FieldDef.h"
#include "Udm.h"
#include "Udml.h"
#include "Uzenet.h"

namespace testdb {

static QTemporaryDir& workDir() {
  // Static, so the folder and its files last until the process ends and are removed then.
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/radezid-test-XXXXXX"));
  return dir;
}

std::unique_ptr<Tdm> openDm(const QString& file, QStringList* messages) {
  auto m = std::make_unique<Tdm>();
  m->DbLocation = file;
  // The program's message box and question, as the entry hooks them (tests
  // answer them through the dialogs' interceptors); the plain messages are
  // collected, and no save dialog is shown unless a test answers it.
  uzenet::ConnectDataModule(*m);
  m->askSaveFileName = nullptr;
  if (messages)
    m->showMessage = [messages](const QString& t) { messages->append(t); };
  else
    m->showMessage = [](const QString& t) { qWarning("dm: %s", qPrintable(t)); };
  dm = m.get();
  try {
    m->Open();
  } catch (const platform::DataSetError& e) {
    qWarning("opening the data module failed: %s", qPrintable(e.message()));
    throw;
  } catch (const EDatabaseError& e) {
    qWarning("opening the data module failed: %s", qPrintable(e.message()));
    throw;
  }
  return m;
}

std::unique_ptr<Tdml> openDml() {
  auto l = std::make_unique<Tdml>(dm);
  dml = l.get();
  l->DataModuleCreate();
  return l;
}

QString upgradedTemplate() {
  static QString path;
  // An empty path means not made yet; a failed creation throws before path is set, so the next
  // call tries again.
  if (!path.isEmpty()) return path;
  const QString file = workDir().filePath(QStringLiteral("template40.fdb"));
  QString error;
  if (!createStartingDatabase(file, &error))
    throw std::runtime_error(("cannot create starting database: " + error).toStdString());
  {
    QStringList messages;
    // The module is opened on the new file and released at the block's end; any messages are only
    // warned about.
    auto m = openDm(file, &messages);
    if (!messages.isEmpty())
      qWarning("upgrade messages: %s", qPrintable(messages.join(QStringLiteral("\n"))));
  }
  path = file;
  return path;
}

QString copyOfUpgraded(const QString& name) {
  const QString src = upgradedTemplate();
  const QString dst = workDir().filePath(name + QStringLiteral(".fdb"));
  // A copy left by an earlier call of the same name goes first, as QFile::copy does not overwrite.
  QFile::remove(dst);
  if (!QFile::copy(src, dst))
    throw std::runtime_error("cannot copy template database");
  QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner);
  return dst;
}

}  // namespace testdb
