#pragma once
// The program update window: downloads the installer from the maker's
// update server by FTP into the program's folder. The main window starts
// the downloaded installer with StartInstaller() and then closes the
// program.

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TformUpdate;
}

// The update server and the program's download account. The built-in
// values come from the build (CMake cache variables RADEZID_UPDATE_HOST,
// RADEZID_UPDATE_USER, RADEZID_UPDATE_PASSWORD); the environment variables
// of the same names override them (a test server, a mirror).
struct UpdateServer {
  QString host;  // host name or IPv4 address, optionally with ":port"
  QString user;
  QString password;

  static UpdateServer Configured();
};

class TformUpdate : public QDialog {
  Q_OBJECT

 public:
  // Where the installer lies on the server, relative to the account's
  // start directory, and the name it gets in the program's folder.
  static constexpr const char* RemoteDir = "DUVOZOD";
  static constexpr const char* InstallerFileName = "SETUP.EXE";

  // Time-outs of the transfer, so that a dead or silent server cannot hang
  // the program: the TCP connection, each reply of the server, and a stall
  // (fewer than stallBytesPerSecond bytes a second for stallSeconds).
  int connectTimeoutSeconds = 15;
  int responseTimeoutSeconds = 30;
  int stallSeconds = 30;
  int stallBytesPerSecond = 512;

  explicit TformUpdate(QWidget* parent = nullptr);
  ~TformUpdate() override;

  // Shows the window modally; true when the installer was downloaded
  // completely into the program's folder.
  bool Execute();

  // The folder the installer is downloaded into: the program's own folder
  // unless another one was set.
  QString ProgramDir() const;
  void SetProgramDir(const QString& dir);

  static QString InstallerPath(const QString& programDir);

  // Starts the downloaded installer of programDir, detached, with the
  // program folder as its one argument; false when it could not be
  // started. The caller closes the program afterwards either way.
  static bool StartInstaller(const QString& programDir);

 public Q_SLOTS:
  void btnFrissitClick();
  // Refused while a download runs: the window has no cancel.
  void reject() override;

 private:
  void ShowProgress(qint64 done, qint64 total);

  std::unique_ptr<Ui::TformUpdate> ui;
  QString programDir_;
  bool result_ = false;
  bool busy_ = false;
};

extern TformUpdate* formUpdate;
