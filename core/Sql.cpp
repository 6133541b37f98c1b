#include "Sql.h"

#include "ui_Sql.h"

#include <QAction>

#include "ClientDataSet.h"
#include "FontSubstitutes.h"
#include "Udm.h"
#include "OkCancel.h"
#include "Uzenet.h"

TformSql* formSql = nullptr;

TformSql::TformSql(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TformSql) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);

  // sqlTabla → prvTabla → cdsTabla: a dataset of its own on dm's
  // connection, with no declared fields, so it takes the columns of
  // whatever the statement returns.
  cdsTabla_ = new platform::ClientDataSet(QStringLiteral("cdsTabla"), this);
  if (dm) cdsTabla_->setConnectionName(dm->connectionName());
  SetOkCancelIcons(ui->btnOk, ui->btnBezaras);

  // The grid's pop-up menu.
  ui->grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* save = new QAction(QStringLiteral("Mentés xls-ben"), ui->grid);
  save->setObjectName(QStringLiteral("Mentsxlsben1"));
  ui->grid->addAction(save);
  connect(save, &QAction::triggered, this, &TformSql::Mentsxlsben1Click);

  connect(ui->btnOk, &QPushButton::clicked, this, &TformSql::btnOkClick);
  connect(ui->btnBezaras, &QPushButton::clicked, this, &QDialog::accept);
}

TformSql::~TformSql() = default;

bool TformSql::IsQuery(const QString& statement) {
  return statement.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive);
}

void TformSql::Execute() {
  ui->utasitas->clear();
  ui->utasitas->setFocus();
  exec();
}

void TformSql::ShowResult() {
  // A closed query shows an empty grid, without the last result's columns.
  ui->grid->setDataSet(cdsTabla_->isActive() ? cdsTabla_ : nullptr);
}

void TformSql::btnOkClick() {
  const QString statement = ui->utasitas->toPlainText();
  cdsTabla_->close();
  ShowResult();
  if (dm) cdsTabla_->setConnectionName(dm->connectionName());

  if (IsQuery(statement)) {
    cdsTabla_->setCommandText(statement);
    try {
      cdsTabla_->open();
    } catch (const platform::DataSetError& e) {
      // A query the database refuses (syntax, an unknown table): the user
      // sees why, the console stays open with an empty grid.
      uzenet::InformError(e.message());
    }
    ShowResult();
    return;
  }

  // A command. "Kész!" only when it really ran: a statement that never
  // succeeded has been reported by dm ("Nincs végrehajtva: ...").
  if (dm->ExecSql(statement)) uzenet::ShowMessage(QString::fromUtf8(DoneText));
}

void TformSql::Mentsxlsben1Click() {
  if (!cdsTabla_->isActive()) return;
  dm->ExportToExcel(*cdsTabla_, QString());
}
