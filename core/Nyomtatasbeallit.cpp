#include "Nyomtatasbeallit.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <stdexcept>
#include <utility>

#include "ClientDataSet.h"
#include "FileDialogs.h"
#include "Formatter.h"
#include "Rutin.h"
#include "Transaction.h"
#include "Udm.h"
#include "Uzenet.h"
#include "Udmfr.h"
#include "Udml.h"
#include "report/Report.h"
#include "ui_Nyomtatasbeallit.h"

using platform::ClientDataSet;
using platform::report::ExportFormat;
using platform::report::Report;
using platform::report::ReportError;

TformNyomtatasBeallit* formNyomtatasBeallit = nullptr;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A reason the printout cannot be made, in words for the user.
class PrintError : public std::runtime_error {
 public:
  explicit PrintError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// Column layout of a band printing one column per row of a dataset inside
// a subreport: n columns filling the subreport's width exactly.
void layOutColumns(Report& r, const char* band, const char* memo, const char* sub, int n,
                   const QString& whatIsMissing) {
  if (n <= 0)
    throw PrintError(S("A nyomtatvány nem készíthető el: nincs egy %1 sem.").arg(whatIsMissing));
  const double width = r.subreport(S(sub))->width() / n;
  platform::report::DataBand* b = r.dataBand(S(band));
  b->setColumnCount(n);
  b->setColumnWidth(width);
  r.memo(S(memo))->setWidth(width);
}

// Leaves a column of the statistics out (its heading lblX and its cell
// memoX) and gives its room to the name column `to` left of it: that
// column widens, the columns between move right, those right of the
// column left out stay where they are.
void hideColumnGivingRoom(Report& r, const char* column, const char* to) {
  for (const char* prefix : {"lbl", "memo"}) {
    platform::report::ReportObject* gone = r.findObject(S(prefix) + S(column));
    platform::report::ReportObject* wider = r.findObject(S(prefix) + S(to));
    if (!gone || !wider || !gone->parentBand())
      throw ReportError(S("a sablonban nincs ilyen oszlop: %1%2").arg(S(prefix), S(column)),
                        r.fileName());
    if (!gone->isVisible()) continue;
    gone->setVisible(false);
    const double room = gone->width();
    const double from = wider->left() + wider->width(), until = gone->left();
    constexpr double eps = 1e-6;
    for (platform::report::ReportObject* o : gone->parentBand()->objects())
      if (o != wider && o->isVisible() && o->left() >= from - eps && o->left() < until - eps)
        o->setLeft(o->left() + room);
    wider->setWidth(wider->width() + room);
  }
}

// A figure of an event diary's summary in the house style of numbers:
// thousands grouped, and the places the column keeps ("#,##0" for days and
// heads, "#,##0.00" for the average headcount). The value is a number or a
// text that reads as one (the launchers hand some of them over as text);
// averages are taken at single precision first, as the diary works them
// out. Any other text prints as it is.
QString figure(const QVariant& v, const char* picture) {
  double d = 0;
  bool ok = false;
  if (v.metaType().id() == QMetaType::QString) {
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return QString();
    d = platform::formatter::locale().toDouble(t, &ok);
    if (!ok) d = QLocale::c().toDouble(t, &ok);
    if (!ok) return t;
  } else {
    d = v.toDouble(&ok);
    if (!ok && !v.toString().trimmed().isEmpty())
      throw PrintError(S("A nyomtatvány egyik értéke nem szám: %1").arg(v.toString()));
  }
  return platform::formatter::formatFloat(S(picture), double(float(d)));
}

constexpr const char* kCount = "#,##0";
constexpr const char* kAverage = "#,##0.00";

// The figures of an event diary's summary: the memo, the value it shows,
// its picture.
struct SummaryFigure {
  const char* memo;
  int value;
  const char* picture;
};
constexpr SummaryFigure kDiarySummary[] = {
    {"memoOsszNapszam", 2, kCount},
    {"memoOsszAtlag", 3, kAverage},
    {"memoOsszTamogatasNapszam", 4, kCount},
    {"memoOsszTamogatasAtlag", 5, kAverage},
    {"memoOsszNemTamogatasNapszam", 6, kCount},
    {"memoOsszNemTamogatasAtlag", 7, kAverage},
};
// The diary from 2020 adds its head counts.
constexpr SummaryFigure kDiarySummary2020[] = {
    {"memoOsszEllatott", 10, kCount},   {"memoOsszNemTamogatasEllatott", 8, kCount},
    {"memoOsszTamogatasEllatott", 9, kCount}, {"memoSumNapok", 1, kCount},
    {"memoSumRadezid", 13, kCount},     {"memoSumUj", 11, kCount},
    {"memoSumKilep", 12, kCount},       {"memoSumVarakozo", 14, kCount},
};

}  // namespace

TformNyomtatasBeallit::TformNyomtatasBeallit(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformNyomtatasBeallit>()) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(size());
  setObjectName(S("formNyomtatasBeallit"));

  radioGroup_ = new QButtonGroup(this);
  radioGroup_->addButton(ui->radioKepernyo, Screen);
  radioGroup_->addButton(ui->radioNyomtato, Printer);
  radioGroup_->addButton(ui->radioFajl, File);
  ui->radioKepernyo->setChecked(true);
  connect(radioGroup_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) radioCelClick();
  });
  connect(ui->comboNyomtato, &TDBComboBase::changed, this, [this] { comboNyomtatoChange(); });
  connect(ui->speedSablon, &QToolButton::clicked, this, &TformNyomtatasBeallit::speedSablonClick);
  connect(ui->bRendben, &QPushButton::clicked, this, &TformNyomtatasBeallit::bRendbenClick);
  connect(ui->bMegse, &QPushButton::clicked, this, &TformNyomtatasBeallit::bMegseClick);
  // Esc is "Bezárás".
  connect(this, &QDialog::rejected, this, [this] { confirmed_ = false; });
}

TformNyomtatasBeallit::~TformNyomtatasBeallit() {
  if (formNyomtatasBeallit == this) formNyomtatasBeallit = nullptr;
}

// ---------------------------------------------------------------- helpers

QString TformNyomtatasBeallit::ResolvePath(const QString& cataloguePath) {
  QString p = cataloguePath.trimmed();
  p.replace(u'\\', u'/');
  if (p.isEmpty() || QDir::isAbsolutePath(p)) return p;
  const QString base = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
  return QDir(base).filePath(p);
}

QString TformNyomtatasBeallit::ValueText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QString();
  switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return platform::formatter::floatToText(v.toDouble());
    case QMetaType::QDate:
      return platform::formatter::formatDate(platform::formatter::shortDateFormat(), v.toDate());
    case QMetaType::QDateTime:
      return platform::formatter::displayText(v);
    case QMetaType::Bool:
      return v.toBool() ? S("True") : S("False");
    default:
      return v.toString();
  }
}

int TformNyomtatasBeallit::destination() const { return radioGroup_->checkedId(); }

void TformNyomtatasBeallit::setDestination(int destination) {
  if (QAbstractButton* b = radioGroup_->button(destination)) b->setChecked(true);
}

// ---------------------------------------------------------------- the call

bool TformNyomtatasBeallit::PrintReport(ReportId report, const QVariantList& values,
                                        bool printerOnly) {
  reportId_ = report;
  values_ = values;
  printerOnly_ = printerOnly;
  bannerWidth_ = ui->dokumentumNeve->width();
  endReading_ = endCallersReading;
  const QString notMade = S("A nyomtatvány nem készült el.\n");
  QString failure;
  try {
    PrepareDialog();
    ui->editAllomany->clear();

    QVariantList row;
    catalogued_ = dm->SelectRow(
        S("SELECT NEV, JELZO, ALLOMANY FROM NYOMTATVANY WHERE ID_NYOMTATVANY = ") +
            QString::number(CatalogueId(report)),
        row, 3);
    // no row reads as an empty name, kind 0 and no file
    reportName_ = catalogued_ ? row.value(0).toString() : QString();
    templateKind_ = !catalogued_ ? 0 : (row.value(1).isNull() ? -1 : row.value(1).toInt());
    templateFile_ = catalogued_ ? row.value(2).toString() : QString();
    catalogueTemplateFile_ = templateFile_;

    if (templateKind_ == 0) {
      templateFile_.clear();
      ui->editAllomany->setText(catalogueTemplateFile_);
    } else if (templateKind_ == 1) {
      HideTemplateChooser();
    }

    ui->dokumentumNeve->setText(reportName_);
    FitBanner();
    exec();
    ui->dokumentumNeve->resize(bannerWidth_, ui->dokumentumNeve->height());

    if (confirmed_) RunReport();
  } catch (const PrintError& e) {
    failure = e.text();
  } catch (const ReportError& e) {
    failure = notMade + e.message();
  } catch (const platform::DataSetError& e) {
    failure = notMade + e.message();
  } catch (const EDatabaseError& e) {
    failure = notMade + e.message();
  } catch (const std::exception& e) {
    failure = notMade + QString::fromUtf8(e.what());
  }
  // No pages were made (the dialog was closed, or it failed on the way):
  // the caller's reading ends all the same, before a message waits for the
  // user.
  try {
    EndCallersReading();
  } catch (const platform::DataSetError& e) {
    if (!failure.isEmpty()) failure += u'\n';
    failure += e.message();
  }
  ui->dokumentumNeve->resize(bannerWidth_, ui->dokumentumNeve->height());
  RestoreLayout();
  if (!failure.isEmpty()) uzenet::Inform(failure);
  return confirmed_;
}

void TformNyomtatasBeallit::EndCallersReading() {
  // once: taken out before it runs, whether it goes through or throws
  if (const std::function<void()> end = std::exchange(endReading_, nullptr)) end();
}

void TformNyomtatasBeallit::PrepareDialog() {
  confirmed_ = false;
  // The design layout is taken once, before the first call shrinks the
  // form: a resize the window system delivers late (after the previous
  // call put the layout back) must not become the next call's design size.
  if (formHeight_ <= 0) {
    pageHeight_ = ui->pageControl->height();
    rendbenTop_ = ui->bRendben->y();
    megseTop_ = ui->bMegse->y();
    formHeight_ = height();
  }
  RestoreLayout();

  rutin::OpenOrRefresh(*dm->cdsNyomtato);
  setDestination(printerOnly_ ? Printer : Screen);
  radioCelClick();
  ui->radioCel->setEnabled(!printerOnly_);

  ui->comboNyomtato->setDataSet(dm->cdsNyomtato);
  ui->comboNyomtato->load();
  ui->comboNyomtato->IDBeallit(
      dm->SelectValue(S("SELECT ID_NYOMTATO FROM NYOMTATO WHERE ALAPERTELMEZETT = 1"), 0).toInt());
  ui->bRendben->setFocus();
}

void TformNyomtatasBeallit::radioCelClick() {
  const int item = destination();
  ui->comboNyomtato->setVisible(item == Screen || item == Printer);
  ui->comboFormatum->setVisible(ui->groupNyomtato->isEnabled() && item == File);
  ui->labelNyomtato->setText(item == File ? S(" Formátum ") : S(" Nyomtató "));
  if (item == Screen) ui->comboFormatum->setCurrentIndex(0);
}

void TformNyomtatasBeallit::comboNyomtatoChange() {
  if (templateKind_ == 0) ResetTemplateFile();
}

void TformNyomtatasBeallit::ResetTemplateFile() {
  ui->editAllomany->setText(catalogueTemplateFile_);
}

void TformNyomtatasBeallit::speedSablonClick() {
  const int printer = ui->comboNyomtato->selectID();
  bool characterPrinter = false;
  if (printer != 0) {
    const QVariant type = dm->cdsNyomtato->lookup(S("ID_NYOMTATO"), {printer}, S("TIPUS"));
    characterPrinter = !type.isNull() && type.toInt() != 0;
  }
  const QString filter = characterPrinter ? S("txt fájlok (*.txt)") : S("RTF fájlok (*.rtf)");
  const QString title = S("Sablon megnyitása");
  const QString file = openFileInterceptor
                           ? openFileInterceptor(title, filter)
                           : platform::askOpenFileName(this, title, QString(), filter);
  if (!file.isEmpty()) ui->editAllomany->setText(QFileInfo(file).absoluteFilePath());
}

void TformNyomtatasBeallit::bRendbenClick() {
  confirmed_ = true;
  accept();
}

void TformNyomtatasBeallit::bMegseClick() {
  confirmed_ = false;
  reject();
}

void TformNyomtatasBeallit::HideTemplateChooser() {
  ui->groupSablon->hide();
  const int d = ui->groupSablon->height() + 8;
  ui->pageControl->resize(ui->pageControl->width(), pageHeight_ - d);
  ui->bRendben->move(ui->bRendben->x(), rendbenTop_ - d);
  ui->bMegse->move(ui->bMegse->x(), megseTop_ - d);
  setFixedSize(width(), formHeight_ - d);
}

void TformNyomtatasBeallit::RestoreLayout() {
  ui->groupSablon->show();
  if (pageHeight_ <= 0) return;  // nothing remembered yet
  ui->pageControl->resize(ui->pageControl->width(), pageHeight_);
  ui->bRendben->move(ui->bRendben->x(), rendbenTop_);
  ui->bMegse->move(ui->bMegse->x(), megseTop_);
  setFixedSize(width(), formHeight_);
}

void TformNyomtatasBeallit::FitBanner() {
  const QFontMetrics fm(TAblaknev::BannerFont());
  const int wanted = ui->dokumentumNeve->width() + fm.horizontalAdvance(ui->dokumentumNeve->Text());
  // past the form's edge the text would be cut off anyway
  const int widest = width() - 2 * ui->dokumentumNeve->x();
  ui->dokumentumNeve->resize(std::min(wanted, widest), ui->dokumentumNeve->height());
}

// ---------------------------------------------------------------- the engine

void TformNyomtatasBeallit::RunReport() {
  if (!catalogued_)
    throw PrintError(S("A(z) %1. nyomtatvány nem szerepel a nyomtatványok között.")
                         .arg(CatalogueId(reportId_)));
  if (!dmfr) throw PrintError(S("A nyomtatás adatai nem érhetők el (dmfr)."));

  const int dest = destination();
  if (dest != Screen && dest != Printer && dest != File)
    throw PrintError(S("Nincs kiválasztva, hová készüljön a nyomtatvány."));
  const int printer = ui->comboNyomtato->selectID();
  if (dest != File && printer != 0) {
    ClientDataSet* p = dm->cdsNyomtato;
    if (p->locate(S("ID_NYOMTATO"), printer, dm->LocateExact)) {
      const platform::Field type = p->fieldByName(S("TIPUS"));
      if (!type.isNull() && type.asInteger() != 0)
        throw PrintError(S("A(z) \"%1\" karakteres nyomtató: képernyőre és nyomtatóra csak "
                           "grafikus nyomtatóval készíthető nyomtatvány.")
                             .arg(p->fieldByName(S("NEV")).asString()));
    }
  }
  const int need = RequiredValues(reportId_);
  if (values_.size() < need)
    throw PrintError(S("A(z) %1. nyomtatványhoz %2 érték kell, de csak %3 érkezett.")
                         .arg(CatalogueId(reportId_))
                         .arg(need)
                         .arg(values_.size()));

  // What the report reads while its pages are laid out (a client's or a
  // month's rows as the bands reach them) is read in the read transaction
  // its data was read in: the caller's, which this guard joins, or one of
  // its own. It is ended as soon as the pages are ready: nothing is left
  // open while the preview, the printer's dialog or the file dialog waits
  // for the user.
  platform::Transaction reading(dm->database());

  std::unique_ptr<Report> own;
  Report* report = nullptr;
  if (reportId_ == ReportId::Agreement) {
    report = dmfr->rptAltalanos();
  } else {
    const QString path = ResolvePath(templateFile_);
    if (path.isEmpty())
      throw PrintError(S("A(z) \"%1\" nyomtatványnak nincs sablonfájlja.").arg(reportName_));
    if (!QFileInfo(path).isFile())
      throw PrintError(S("A nyomtatvány sablonfájlja nem található:\n%1").arg(path));
    own = std::make_unique<Report>();
    own->load(path);
    report = own.get();
  }
  report->setBindings(dmfr->Bindings());
  FillTemplate(*report);
  report->prepare();
  // the pages are ready: the reading ends, the dialog's own or the caller's
  rutin::EndReading(reading);
  EndCallersReading();

  if (outputInterceptor && outputInterceptor(*report, dest)) return;
  QWidget* owner = parentWidget();
  switch (dest) {
    case Screen:
      report->showPreview(owner);
      break;
    case Printer:
      report->print(owner);
      break;
    case File:
      report->exportWithDialog(ExportFormat(std::clamp(ui->comboFormatum->currentIndex(), 0, 5)),
                               owner);
      break;
  }
}

// Which template objects each report fills (value i = values_[i]):
//   1      labelIdoszak := 0; a column per service in the three subreports
//   2      as 1, and labelIdoszak2 := 1
//   3      labelIdoszak := 0; a column per worker row in the subreports
//   4      lblNev1/lblNev2 := labels of NEV/NEV2 of the statistics result;
//          the second name column shown when 0 is true; the birth date
//          beside the name of the breakdown by client; the clients' column
//          (lblLetszam, memoLetszam) shown when the result shows it; a
//          column left out gives its room to a name column;
//          memoSumIdotartam := 1; memoErintett := the clients of the whole
//          selection (3); memoFeltetel := 2, its band childFeltetel hidden
//          when empty
//   5 9 11 12  labelIdoszak := 0; totals and averages 2 to 7 in the house
//          style of numbers (grouped thousands, two decimals for averages);
//          the service columns fejSzolg1.. headed with the printed names of
//          their services for the diary's period
//   17     as 5, and the figures 1 and 8 to 14
//   6      richSzoveg of the general report loads the chosen rich text
//   7      memoFeltetel: the non-empty values 0 to 5, one a line; the time
//          column (closing up) and sums hidden in the day-care mode
//   8      when values are given: memoCim := 0 (the list's name) unless
//          empty; memoFeltetel: the non-empty values from 1 on, one a line
//   10     memoFeltetel := 0; the register number shown as a number or as
//          text, as the options say
//   13 15 16  memoIdoszak: the year (and month) of the day-care period
void TformNyomtatasBeallit::FillTemplate(Report& r) {
  const auto text = [this](int i) { return ValueText(values_.value(i)); };
  const auto setText = [&r](const char* memo, const QString& t) { r.memo(S(memo))->setPlainText(t); };
  const auto show = [&r](const char* name, bool on) {
    platform::report::ReportObject* o = r.findObject(S(name));
    if (!o)
      throw ReportError(S("a sablonban nincs ilyen objektum: %1").arg(S(name)), r.fileName());
    o->setVisible(on);
  };

  switch (reportId_) {
    case ReportId::CareHoursPerClient:
    case ReportId::CareHoursYearly: {
      setText("labelIdoszak", text(0));
      if (reportId_ == ReportId::CareHoursYearly) setText("labelIdoszak2", text(1));
      const int n = dml ? dml->cdsSzolgaltatas->recordCount() : 0;
      const QString what = S("szolgáltatás");
      layOutColumns(r, "masterOraszam", "memoOraszam", "subOraszam", n, what);
      layOutColumns(r, "masterSzolgaltatas", "memoSzolgaltatas", "subSzolgaltatas", n, what);
      layOutColumns(r, "masterOssz", "memoOssz", "subOssz", n, what);
      break;
    }
    case ReportId::CareHoursDaily: {
      setText("labelIdoszak", text(0));
      const int n = dml ? dml->cdsAlkalmazott->recordCount() : 0;
      const QString what = S("alkalmazott");
      layOutColumns(r, "masterOraszam", "memoOraszam", "subOraszam", n, what);
      layOutColumns(r, "masterAlkalmazott", "memoAlkalmazott", "subAlkalmazott", n, what);
      layOutColumns(r, "masterOssz", "memoOssz", "subOssz", n, what);
      break;
    }
    case ReportId::Statistics: {
      ClientDataSet& result = *dm->cdsStat;
      setText("lblNev1", result.fieldByName(S("NEV")).displayLabel());
      const bool second = values_.value(0).toBool();
      if (second) setText("lblNev2", result.fieldByName(S("NEV2")).displayLabel());
      // The birth date stands beside the name of the breakdown by client,
      // as in the result window: the first breakdown's when it comes
      // before the second's name.
      const platform::Field born = result.findField(S("SZULETESIIDO"));
      const bool bornShown = born.isValid() && born.isVisible();
      const int nev2 = result.fieldIndex(S("NEV2"));
      const bool bornFirst = bornShown && (!second || nev2 < 0 || born.index() < nev2);
      const bool bornSecond = bornShown && second && !bornFirst;
      if (bornShown)
        for (const char* name : {"lblSzuletes1", "lblSzuletes2"})
          setText(name, born.displayLabel());
      // The clients of a row, hidden in the grid where each row is one
      // client, are left out of the printout too.
      const platform::Field clients = result.findField(S("UGYFELSZAM"));
      const bool count = !clients.isValid() || clients.isVisible();
      // A column left out gives its room to the name column left of it.
      if (!bornFirst) hideColumnGivingRoom(r, "Szuletes1", "Nev1");
      if (!bornSecond) hideColumnGivingRoom(r, "Szuletes2", second ? "Nev2" : "Nev1");
      if (!second) hideColumnGivingRoom(r, "Nev2", "Nev1");
      if (!count) hideColumnGivingRoom(r, "Letszam", "Nev1");
      setText("memoSumIdotartam", text(1));
      setText("memoErintett", S("Érintett személyek száma: ") +
                                  platform::formatter::formatFloat(S(kCount),
                                                                   values_.value(3).toDouble()));
      setText("memoFeltetel", text(2));
      show("childFeltetel", !text(2).isEmpty());
      break;
    }
    case ReportId::EventDiaryQuarterly:
    case ReportId::EventDiary2016:
    case ReportId::EventDiary2018:
    case ReportId::EventDiary2018ByService:
    case ReportId::EventDiary2020: {
      setText("labelIdoszak", text(0));
      for (const SummaryFigure& f : kDiarySummary)
        setText(f.memo, figure(values_.value(f.value), f.picture));
      // The service columns are headed with the printed names of their
      // services for the diary's period (the period of the rows it
      // prints); a column no service has keeps its number.
      if (dml) {
        ClientDataSet& rows = *dml->cdsGondozasNegyedev;
        const QStringList heads = dml->DiaryServiceColumns(rows.param(S("DATUM1")).toDate(),
                                                           rows.param(S("DATUM2")).toDate());
        for (int i = 0; i < heads.size(); ++i) {
          const QString name = S("fejSzolg") + QString::number(i + 1);
          if (!heads[i].isEmpty() && r.findObject(name)) r.memo(name)->setPlainText(heads[i]);
        }
      }
      if (reportId_ == ReportId::EventDiary2020)
        for (const SummaryFigure& f : kDiarySummary2020)
          setText(f.memo, figure(values_.value(f.value), f.picture));
      break;
    }
    case ReportId::Agreement: {
      const QString file = ResolvePath(ui->editAllomany->text());
      if (file.isEmpty()) throw PrintError(S("Nincs megadva a nyomtatvány sablonja."));
      r.rich(S("richSzoveg"))->loadFromFile(file);
      break;
    }
    case ReportId::CareDiary: {
      QStringList lines;
      for (int i = 0; i < 6; ++i)
        if (!text(i).isEmpty()) lines << text(i);
      r.memo(S("memoFeltetel"))->setPlainLines(lines);
      // the day-care mode keeps no times: the time column closes up
      const bool minutes = !dm->Options().dayCare;
      for (const char* name : {"memoIdo", "dataIdo", "sumIdo", "memoSum"}) show(name, minutes);
      if (!minutes)
        for (const char* name : {"memoIdo", "dataIdo"}) {
          show(name, true);
          r.hideColumn(S(name));
        }
      break;
    }
    case ReportId::ListResult: {
      if (values_.isEmpty()) break;
      if (!text(0).isEmpty()) setText("memoCim", text(0));
      QStringList lines;
      for (int i = 1; i < values_.size(); ++i)
        if (!text(i).isEmpty()) lines << text(i);
      r.memo(S("memoFeltetel"))->setPlainLines(lines);
      break;
    }
    case ReportId::ActiveClients: {
      r.memo(S("memoFeltetel"))->setPlainLines({text(0)});
      const bool textual = dm->Options().textualRegisterNumbers;
      show("memoSorszam", !textual);
      show("memoNYILVANTARTASI_SZAM", textual);
      break;
    }
    case ReportId::DayCareMonthlyDiary:
    case ReportId::DayCareYearlyDiary:
    case ReportId::DayCareYearlySummary: {
      ClientDataSet* ds = !dml ? nullptr
                          : reportId_ == ReportId::DayCareMonthlyDiary ? dml->cdsNappaliEsemenynaplo
                          : reportId_ == ReportId::DayCareYearlyDiary  ? dml->cdsNappaliEsemenynaploHavi
                                                                       : dml->cdsNappaliEsemenynaploEves;
      const QDate from = ds ? ds->param(S("P_DATUM1")).toDate() : QDate();
      if (!from.isValid()) throw PrintError(S("A nyomtatványhoz nincs megadva az időszak."));
      QString line = S("Dátum: ") + QString::number(from.year()) + S(" Év ");
      if (reportId_ == ReportId::DayCareMonthlyDiary) line += QString::number(from.month()) + S(" Hó");
      r.memo(S("memoIdoszak"))->setPlainLines({line});
      // A month's sheet has no columns for the days the month lacks (30 and
      // 31 in February): the total closes up to the last day.
      const QDate to = ds->param(S("P_DATUM2")).toDate();
      if (reportId_ == ReportId::DayCareMonthlyDiary && to.isValid() && to.year() == from.year() &&
          to.month() == from.month())
        for (int day = from.daysInMonth() + 1; day <= 31; ++day)
          for (const char* column : {"fej", "data", "sum"}) {
            const QString name = S(column) + QString::number(day);
            if (r.findObject(name)) r.hideColumn(name);
          }
      break;
    }
    default:
      break;
  }
}
