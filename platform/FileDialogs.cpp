#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QSplitter>
#include <QTreeView>

#include "Formatter.h"

namespace platform {

namespace {

// The kind of a file as the dialog's "Típus" column shows it (Qt's own
// texts for it have no Hungarian translation).
class HungarianFileKinds : public QFileIconProvider {
 public:
  QString type(const QFileInfo& info) const override {
    if (info.isRoot()) return QStringLiteral("Meghajtó");
    if (info.isDir()) return QStringLiteral("Mappa");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("Fájl") : suffix + QStringLiteral(" fájl");
  }
};

// The sizes and dates of the files as the program writes numbers and dates
// (Qt writes them in the machine's locale: "13 Dec", "12.5 KB").
class HungarianFileDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid() ||
        (index.column() != kSize && index.column() != kDate))
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == kDate) {
      const QDateTime modified = files->lastModified(source);
      return modified.isValid()
                 ? formatter::formatDateTime(QStringLiteral("yyyy. mm. dd. hh:nn"), modified)
                 : QString();
    }
    if (files->isDir(source)) return QString();
    return formatter::locale().formattedDataSize(files->size(source), 1,
                                                 QLocale::DataSizeTraditionalFormat);
  }

 private:
  // QFileSystemModel's columns: name, size, kind, date modified.
  static constexpr int kSize = 1;
  static constexpr int kDate = 3;
};

QString run(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

// Makes a file dialog the program's: Qt's own widgets, the files' kinds,
// sizes and dates in Hungarian.
void makeHungarian(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // one for the whole run, never freed: a dialog does not own its icon
  // provider, the thread that reads the files may ask it until the dialog
  // is gone, and its icons must not outlive the application at the exit
  static HungarianFileKinds* const kinds = new HungarianFileKinds;
  dialog.setIconProvider(kinds);
  dialog.setProxyModel(new HungarianFileDetails(&dialog));
  // room for the Hungarian dates and the places' names
  dialog.resize(780, 460);
  if (auto* split = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
    split->setSizes({150, 600});
  if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    const QFontMetrics fm(view->font());
    view->header()->resizeSection(0, 300);
    view->header()->resizeSection(
        3, fm.horizontalAdvance(QStringLiteral("2024. 12. 13. 14:05")) + 2 * fm.averageCharWidth());
  }
}

}  // namespace

QString askSaveFileName(QWidget* parent, const QString& title, const QString& proposed,
                        const QString& filter, bool confirmOverwrite) {
  QFileDialog dialog(parent, title);
  makeHungarian(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
  if (!filter.isEmpty()) dialog.setNameFilter(filter);
  if (!proposed.isEmpty()) {
    const QFileInfo info(proposed);
    if (info.isAbsolute()) dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
  }
  return run(dialog);
}

QString askOpenFileName(QWidget* parent, const QString& title, const QString& current,
                        const QString& filter) {
  QFileDialog dialog(parent, title);
  makeHungarian(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!filter.isEmpty()) dialog.setNameFilter(filter);
  if (!current.isEmpty()) {
    const QFileInfo info(current);
    dialog.setDirectory(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    if (!info.isDir()) dialog.selectFile(info.fileName());
  }
  return run(dialog);
}

}  // namespace platform
