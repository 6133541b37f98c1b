/*
 * Sends each message, yes/no question and failure text to the first sink that exists: a test
 * interceptor, the program's shared dialog, a dialog made on the spot, or the console when there
 * is no GUI. Failure texts come from exceptions. Dataset and database errors hand their own
 * message to the database text mapping; any other error gets a general text. Guarded handlers and
 * Application::notify both end in ShowCurrentException.
 */
#include "Uzenet.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "Biztos.h"
#include "ClientDataSet.h"
#include "DatabaseError.h"
#include "FileDialogs.h"
#include "Informacio.h"
#include "Pleasewait.h"
#include "Udm.h"

namespace uzenet {

void Inform(const QString& text) {
  if (TformInformacio::interceptor) {
    TformInformacio::interceptor(text);
    return;
  }
  const BusyWindow::Aside aside;  // nothing above the box
  if (formInformacio) {
    formInformacio->ShowText(text);
    return;
  }
  // Widgets need a QApplication. Under a bare QCoreApplication, or with none at all, the cast
  // gives null and the text only reaches the log.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    TformInformacio box;
    box.ShowText(text);
    return;
  }
  qWarning("%s", qPrintable(text));
}

bool Confirm(const QString& question) {
  if (TformBiztos::interceptor) return TformBiztos::interceptor(question, QString());
  const BusyWindow::Aside aside;
  if (formBiztos) return formBiztos->Execute(question);
  TformBiztos box;
  return box.Execute(question);
}

bool Confirm(const QString& question, const QString& detail) {
  if (TformBiztos::interceptor) return TformBiztos::interceptor(question, detail);
  const BusyWindow::Aside aside;
  if (formBiztos) return formBiztos->Execute(question, detail);
  TformBiztos box;
  return box.Execute(question, detail);
}

void ShowMessage(const QString& text) {
  if (dm)
    dm->message(text);
  else
    PlainBox(text);
}

void PlainBox(const QString& text) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    const BusyWindow::Aside aside;
    QMessageBox::information(nullptr, QCoreApplication::applicationName(), text);
  } else {
    qWarning("%s", qPrintable(text));
  }
}

QString AskSaveFileName(const QString& proposed) {
  return platform::askSaveFileName(nullptr, QString(), proposed,
                                   QStringLiteral("Excel fájlok (*.xls)"), false);
}

void ConnectDataModule(Tdm& module) {
  // ShowMessage itself calls dm->message, so this hook takes PlainBox directly.
  module.showMessage = PlainBox;
  module.showInformation = [](const QString& text) { Inform(text); };
  module.askConfirmation = [](const QString& question) { return Confirm(question); };
  module.askSaveFileName = AskSaveFileName;
}

QString ErrorText(const QString& databaseText) {
  return platform::DatabaseErrorText(databaseText);
}

QString ErrorText(const std::exception& e) {
  // The typed errors are tried before what() so that their database wording gets the Hungarian
  // explanation; an empty what() falls back to the unknown-error text.
  if (const auto* d = dynamic_cast<const platform::DataSetError*>(&e)) return ErrorText(d->message());
  if (const auto* d = dynamic_cast<const EDatabaseError*>(&e)) return ErrorText(d->message());
  const QString what = QString::fromUtf8(e.what()).trimmed();
  return what.isEmpty() ? UnknownErrorText()
                        : QStringLiteral("Váratlan hiba történt: ") + what;
}

QString UnknownErrorText() { return QStringLiteral("Váratlan hiba történt."); }

void InformError(const QString& databaseText) { Inform(ErrorText(databaseText)); }

void ShowCurrentException() {
  QString text;
  try {
    // Rethrows the exception being handled, so this must run inside a catch block; with no active
    // exception, std::terminate is called.
    throw;
  } catch (const std::exception& e) {
    text = ErrorText(e);
  } catch (...) {
    text = UnknownErrorText();
  }
  Inform(text);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCurrentException();
  }
  // Reached only after a caught exception: the event counts as unhandled and the event loop goes
  // on.
  return false;
}

}  // namespace uzenet
