#include "Helysegadatlap.h"

#include "ui_Helysegadatlap.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include "DataLink.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Udm.h"
#include "OkCancel.h"
#include "Uzenet.h"

TformHelysegAdatlap* formHelysegAdatlap = nullptr;

// A combo that sets an id field of the edited row by the name of a row of
// another dataset (the county by its name, the country by its name). It
// shows the entry of the field's id and follows the row; an id no entry
// has (or NULL) shows no entry.
class HelysegLookupCombo : public QObject {
 public:
  HelysegLookupCombo(QComboBox* combo, QObject* parent) : QObject(parent), combo_(combo) {
    combo_->setEditable(false);
    connect(&link_, &platform::FieldDataLink::valueChanged, this, [this] { showValue(); });
    connect(combo_, &QComboBox::activated, this, [this](int index) {
      if (index < 0) return;
      link_.writeValue(combo_->itemData(index));
    });
  }

  // Lists the rows of `list` (text `textField`, id `idField`) and binds the
  // combo to `field` of `dataSet`. The list's own cursor is not moved.
  void bind(platform::ClientDataSet* dataSet, const QString& field,
            platform::ClientDataSet* list, const QString& textField, const QString& idField) {
    combo_->clear();
    if (list && list->isActive()) {
      const int text = list->fieldIndex(textField);
      const int id = list->fieldIndex(idField);
      for (int pos = 0; pos < list->recordCount(); ++pos)
        combo_->addItem(list->valueAt(pos, text).toString(), list->valueAt(pos, id));
    }
    link_.setDataSet(dataSet);
    link_.setFieldName(field);
    showValue();
  }

 private:
  void showValue() {
    const QVariant v = link_.value();
    int index = -1;
    if (v.isValid() && !v.isNull()) {
      for (int i = 0; i < combo_->count() && index < 0; ++i)
        if (combo_->itemData(i).toLongLong() == v.toLongLong()) index = i;
    }
    combo_->setCurrentIndex(index);
  }

  QComboBox* combo_;
  platform::FieldDataLink link_;
};

namespace {

}  // namespace

void TformHelysegAdatlap::ProposeCountry(platform::ClientDataSet& ds) {
  const int country = dm->Options().defaultCountry;
  if (country != 0) ds.fieldByName(QStringLiteral("ID_ORSZAG")).setValue(country);
}

TformHelysegAdatlap::TformHelysegAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformHelysegAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->page->tabBar()->hide();
  megye_ = new HelysegLookupCombo(ui->comboMegye, this);
  orszag_ = new HelysegLookupCombo(ui->comboOrszag, this);
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_, [this] { return CheckInput(); });
}

TformHelysegAdatlap::~TformHelysegAdatlap() = default;

bool TformHelysegAdatlap::Execute() {
  platform::ClientDataSet* ds = dm->cdsHelyseg;
  result_ = false;
  megye_->bind(ds, QStringLiteral("ID_MEGYE"), dm->cdsMegye, QStringLiteral("NEV"),
               QStringLiteral("ID_MEGYE"));
  orszag_->bind(ds, QStringLiteral("ID_ORSZAG"), dm->cdsOrszag, QStringLiteral("NEV"),
                QStringLiteral("ID_ORSZAG"));
  ui->editIrszam->setDataSet(ds);
  ui->editIrszam->setDataField(QStringLiteral("IRSZAM"));
  ui->editHelyseg->setDataSet(ds);
  ui->editHelyseg->setDataField(QStringLiteral("HELYSEG"));
  ui->page->setCurrentWidget(ui->tabGeneral);
  FitAndCenterOnScreen(this);
  ui->editIrszam->setFocus();
  exec();
  return result_;
}

bool TformHelysegAdatlap::CheckInput() {
  // The name is required; without it the row could not be saved, so the
  // sheet stays open for it.
  if (dm->cdsHelyseg->fieldByName(QStringLiteral("HELYSEG")).asString().trimmed().isEmpty()) {
    uzenet::Inform(QString::fromUtf8(MissingNameText));
    ui->editHelyseg->setFocus();
    return false;
  }
  return true;
}
