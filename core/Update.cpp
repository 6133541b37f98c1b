#include "Update.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QThread>
#include <functional>
#include <limits>
#include <mutex>

#include "Formatter.h"
#include "Informacio.h"
#include "SaveFile.h"
#include "ui_Update.h"
#include "Uzenet.h"

// The download account is compiled in; the build sets these from its cache
// variables of the same names.
#ifndef RADEZID_UPDATE_HOST
#define RADEZID_UPDATE_HOST "update.duvozod.hu"
#endif
#ifndef RADEZID_UPDATE_USER
#define RADEZID_UPDATE_USER "radezid"
#endif
#ifndef RADEZID_UPDATE_PASSWORD
#define RADEZID_UPDATE_PASSWORD "kvrt4827"
#endif

TformUpdate* formUpdate = nullptr;

namespace {

// Until the server tells the size of the installer the bar measures
// against this many bytes.
constexpr qint64 SizeGuess = 4000000;

const char* const MsgConnect = "Nem sikerült kapcsolódni a frissítési szerverhez!";
const char* const MsgLogin =
    "A frissítési szerver nem fogadta el a bejelentkezést "
    "(hibás felhasználónév vagy jelszó)!";
const char* const MsgNotFound =
    "A frissítési szerveren nem található a telepítőfájl (%1/%2)!";
const char* const MsgInterrupted =
    "A telepítőfájl letöltése megszakadt, a program frissítése nem sikerült!";
const char* const MsgWrite = "A letöltött telepítőfájl nem menthető: %1";

QString EnvOr(const char* name, const char* builtIn) {
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? QString::fromUtf8(builtIn) : value;
}

enum class Outcome { Ok, ConnectFailed, LoginRefused, NotFound, Interrupted, WriteFailed };

struct Limits {
  long connectTimeout;
  long responseTimeout;
  long stallSeconds;
  long stallBytesPerSecond;
};

using ProgressFn = std::function<void(qint64 done, qint64 total)>;

// State shared with libcurl's callbacks during one transfer.
struct Transfer {
  QSaveFile* file = nullptr;
  bool writeFailed = false;
  ProgressFn progress;
  qint64 lastDone = -1;
  qint64 lastTotal = -1;
};

size_t WriteData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const qint64 n = qint64(size * count);
  if (t->file->write(data, n) != n) {
    t->writeFailed = true;
    return 0;  // makes libcurl stop with CURLE_WRITE_ERROR
  }
  return size_t(n);
}

int TransferProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t,
                     curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->progress && (dlNow != t->lastDone || dlTotal != t->lastTotal)) {
    t->lastDone = dlNow;
    t->lastTotal = dlTotal;
    t->progress(dlNow, dlTotal);
  }
  return 0;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Logs in, changes to the installer's directory and fetches the installer
// into target. The file is replaced only when the whole installer arrived;
// on any failure an earlier file stays as it was. Blocks: runs in a worker
// thread.
Outcome Download(const UpdateServer& server, const QString& target, const Limits& limits,
                 const ProgressFn& progress) {
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) {
    qWarning("update: cannot write %s: %s", qUtf8Printable(target),
             qUtf8Printable(file.errorString()));
    return Outcome::WriteFailed;
  }

  CURL* curl = curl_easy_init();
  if (!curl) return Outcome::ConnectFailed;

  Transfer t;
  t.file = &file;
  t.progress = progress;
  char error[CURL_ERROR_SIZE] = {};

  const QByteArray url = "ftp://" + server.host.toUtf8() + '/' + TformUpdate::RemoteDir + '/' +
                         TformUpdate::InstallerFileName;
  const QByteArray user = server.user.toUtf8();
  const QByteArray password = server.password.toUtf8();

  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // never through a proxy of the environment
  curl_easy_setopt(curl, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
  // Passive mode (no CURLOPT_FTPPORT); one CWD per path part, then RETR.
  curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeout);
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, limits.responseTimeout);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, TransferProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);

  const CURLcode code = curl_easy_perform(curl);
  long lastReply = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &lastReply);
  curl_easy_cleanup(curl);

  if (code != CURLE_OK)
    qWarning("update: %s: %s (last reply %ld)", url.constData(),
             error[0] ? error : curl_easy_strerror(code), lastReply);

  switch (code) {
    case CURLE_OK:
      break;
    case CURLE_LOGIN_DENIED:
      return Outcome::LoginRefused;
    case CURLE_REMOTE_ACCESS_DENIED:  // CWD refused: no such directory
    case CURLE_REMOTE_FILE_NOT_FOUND:
      return Outcome::NotFound;
    case CURLE_WRITE_ERROR:
      if (t.writeFailed) return Outcome::WriteFailed;
      return Outcome::Interrupted;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
      return Outcome::ConnectFailed;
    default:
      // A server that took the connection but never answered (a time-out,
      // a closed connection) could not be reached either; once it has
      // replied, a failure is a broken transfer.
      return lastReply == 0 ? Outcome::ConnectFailed : Outcome::Interrupted;
  }

  // The installer must start when launched from the program's folder.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                      QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::ExeOther);
  QString why;
  if (!platform::CommitSaveFile(file, &why)) {
    qWarning("update: cannot save %s: %s", qUtf8Printable(target), qUtf8Printable(why));
    return Outcome::WriteFailed;
  }
  return Outcome::Ok;
}

QString MessageFor(Outcome outcome, const QString& target) {
  switch (outcome) {
    case Outcome::Ok:
      return {};
    case Outcome::ConnectFailed:
      return QString::fromUtf8(MsgConnect);
    case Outcome::LoginRefused:
      return QString::fromUtf8(MsgLogin);
    case Outcome::NotFound:
      return QString::fromUtf8(MsgNotFound)
          .arg(QString::fromLatin1(TformUpdate::RemoteDir),
               QString::fromLatin1(TformUpdate::InstallerFileName));
    case Outcome::Interrupted:
      return QString::fromUtf8(MsgInterrupted);
    case Outcome::WriteFailed:
      return QString::fromUtf8(MsgWrite).arg(QDir::toNativeSeparators(target));
  }
  return QString::fromUtf8(MsgConnect);
}

}  // namespace

UpdateServer UpdateServer::Configured() {
  return {EnvOr("RADEZID_UPDATE_HOST", RADEZID_UPDATE_HOST),
          EnvOr("RADEZID_UPDATE_USER", RADEZID_UPDATE_USER),
          EnvOr("RADEZID_UPDATE_PASSWORD", RADEZID_UPDATE_PASSWORD)};
}

TformUpdate::TformUpdate(QWidget* parent) : QDialog(parent), ui(new Ui::TformUpdate) {
  ui->setupUi(this);
  // A title bar without buttons: the window closes when the update ends.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  connect(ui->btnFrissit, &QPushButton::clicked, this, &TformUpdate::btnFrissitClick);
  ui->lab->hide();
}

TformUpdate::~TformUpdate() = default;

QString TformUpdate::ProgramDir() const {
  return programDir_.isEmpty() ? QCoreApplication::applicationDirPath() : programDir_;
}

void TformUpdate::SetProgramDir(const QString& dir) { programDir_ = dir; }

QString TformUpdate::InstallerPath(const QString& programDir) {
  return QDir(programDir).filePath(QString::fromLatin1(InstallerFileName));
}

bool TformUpdate::Execute() {
  result_ = false;
  ui->lab->hide();
  ui->labVerzio->show();
  ui->btnFrissit->setEnabled(true);
  ui->pb->setMaximum(int(SizeGuess));
  ui->pb->setValue(0);
  const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
  ui->labVerzio->setText(QStringLiteral("Aktuális program verzió: ") +
                         platform::formatter::formatDate(QStringLiteral("ddddd"),
                                                         built.toLocalTime().date()));
  exec();
  return result_;
}

void TformUpdate::reject() {
  if (!busy_) QDialog::reject();
}

void TformUpdate::ShowProgress(qint64 done, qint64 total) {
  const qint64 maximum = total > 0 ? total : SizeGuess;
  const int barMax = int(qMin<qint64>(maximum, std::numeric_limits<int>::max()));
  if (ui->pb->maximum() != barMax) ui->pb->setMaximum(barMax);
  ui->pb->setValue(int(qMin<qint64>(done, barMax)));
}

void TformUpdate::btnFrissitClick() {
  if (busy_) return;
  busy_ = true;
  ui->btnFrissit->setEnabled(false);
  ui->lab->show();
  ui->labVerzio->hide();
  QCoreApplication::processEvents();

  // The Windows build listed the program among the firewall's authorised
  // applications here; Linux has no such list, so there is nothing to do.

  const QString target = InstallerPath(ProgramDir());
  const UpdateServer server = UpdateServer::Configured();
  const Limits limits{connectTimeoutSeconds, responseTimeoutSeconds, stallSeconds,
                      stallBytesPerSecond};
  ui->pb->setMaximum(int(SizeGuess));
  ui->pb->setValue(0);

  // The transfer runs in a worker thread while this local loop keeps the
  // window painted; the window stays modal and cannot be closed meanwhile.
  // Progress reaches the bar as queued calls, all of them before the
  // thread's finished signal ends the loop.
  InitCurlOnce();
  Outcome outcome = Outcome::ConnectFailed;
  ProgressFn progress = [this](qint64 done, qint64 total) {
    QMetaObject::invokeMethod(this, [this, done, total] { ShowProgress(done, total); },
                              Qt::QueuedConnection);
  };
  QEventLoop loop;
  std::unique_ptr<QThread> worker(QThread::create(
      [&] { outcome = Download(server, target, limits, progress); }));
  connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  loop.exec();
  worker->wait();

  result_ = outcome == Outcome::Ok;
  if (result_)
    ui->pb->setValue(ui->pb->maximum());
  else
    uzenet::Inform(MessageFor(outcome, target));
  busy_ = false;
  done(result_ ? QDialog::Accepted : QDialog::Rejected);
}

bool TformUpdate::StartInstaller(const QString& programDir) {
  const QString path = InstallerPath(programDir);
  QFile installer(path);
  if (!installer.exists()) return false;
  installer.setPermissions(installer.permissions() | QFileDevice::ExeOwner |
                           QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther);
  // The Windows installer was told the target folder as "/DIR=...", or
  // nothing when it was its own default folder; here the installer always
  // gets the program folder as its one argument.
  const QString folder = QDir::toNativeSeparators(QDir(programDir).absolutePath());
  return QProcess::startDetached(path, {folder});
}
