/*
 * Implements the report facade. A Report owns the loaded template, its own dataset registrations,
 * a pointer to shared bindings, its variables and the last prepared pages. prepare hands all of
 * these to an Engine and keeps the pages it returns; preview and print prepare on demand, while
 * export needs an earlier prepare. Long steps run inside a Busy guard whose callbacks are
 * program-wide, as is the file-name provider the export dialog uses.
 */
#include "Report.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "ClientDataSet.h"
#include "FileDialogs.h"
#include "Engine.h"
#include "Export.h"
#include "PrintFaces.h"
#include "Render.h"
#include "ReportPreview.h"
#include "Template.h"

namespace platform::report {

// ------------------------------------------------------------- ReportError

ReportError::ReportError(QString reason, QString file, int line, QString object)
    : reason_(std::move(reason)), file_(std::move(file)), object_(std::move(object)), line_(line) {
  QString where;
  if (!file_.isEmpty()) where = file_;
  if (line_ > 0) where += (where.isEmpty() ? QString() : QStringLiteral(":")) + QString::number(line_);
  if (!object_.isEmpty()) where += (where.isEmpty() ? QString() : QStringLiteral(": ")) + object_;
  message_ = where.isEmpty() ? reason_ : where + QStringLiteral(": ") + reason_;
  // what() returns a pointer into this UTF-8 copy, so the copy lives exactly as long as the error.
  utf8_ = message_.toUtf8();
}

ReportError locatedError(const QString& reason, const IncludeSite* site, const QString& file,
                         int line, const QString& object) {
  // Outside any include the location is reported as it is.
  if (!site) return ReportError(reason, file, line, object);
  QString where = file;
  if (line > 0) where += u':' + QString::number(line);
  if (!object.isEmpty()) where += QStringLiteral(": ") + object;
  const QString inner = QStringLiteral("<include piece=\"%1\">: %2").arg(site->piece, where);
  return locatedError(reason, site->outer.get(), site->file, site->line, inner);
}

// ------------------------------------------------------------- DataBindings

void DataBindings::add(const QString& name, ClientDataSet* dataSet) {
  // The key is the trimmed, upper-cased name, so "frdsNaplo " and "FRDSNAPLO" are the same and a
  // second add replaces the first; the trimmed spelling is kept for names().
  map_.insert(name.trimmed().toUpper(), {name.trimmed(), dataSet});
}

void DataBindings::remove(const QString& name) { map_.remove(name.trimmed().toUpper()); }

ClientDataSet* DataBindings::find(const QString& name) const {
  // An unknown name gives the default pair, whose dataset pointer is null.
  return map_.value(name.trimmed().toUpper()).second;
}

QStringList DataBindings::names() const {
  QStringList out;
  for (const auto& v : map_) out << v.first;
  out.sort(Qt::CaseInsensitive);
  return out;
}

// ------------------------------------------------------------- formats

QString exportFormatName(ExportFormat f) {
  switch (f) {
    case ExportFormat::Pdf: return QStringLiteral("PDF dokumentum");
    case ExportFormat::Xls: return QStringLiteral("XLS munkafüzet");
    case ExportFormat::Html: return QStringLiteral("HTML dokumentum");
    case ExportFormat::Jpeg: return QStringLiteral("JPEG kép");
    case ExportFormat::Bmp: return QStringLiteral("BMP kép");
    case ExportFormat::Rtf: return QStringLiteral("RTF dokumentum");
  }
  return QString();
}

QString exportFormatSuffix(ExportFormat f) {
  switch (f) {
    case ExportFormat::Pdf: return QStringLiteral("pdf");
    case ExportFormat::Xls: return QStringLiteral("xls");
    case ExportFormat::Html: return QStringLiteral("html");
    case ExportFormat::Jpeg: return QStringLiteral("jpg");
    case ExportFormat::Bmp: return QStringLiteral("bmp");
    case ExportFormat::Rtf: return QStringLiteral("rtf");
  }
  return QString();
}

// ------------------------------------------------------------- Report

namespace {

std::function<void()>& busyBegin() {
  static std::function<void()> f;
  return f;
}
std::function<void()>& busyEnd() {
  static std::function<void()> f;
  return f;
}

// The busy indicator for the span of a block.
class Busy {
 public:
  Busy() {
    if (busyBegin()) busyBegin()();
  }
  // The destructor also runs during stack unwinding, so end follows begin even when the guarded
  // work throws.
  ~Busy() {
    if (busyEnd()) busyEnd()();
  }
  // The guard cannot be copied, so one guard calls end exactly once.
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

}  // namespace

void Report::setBusyIndicator(std::function<void()> begin, std::function<void()> end) {
  busyBegin() = std::move(begin);
  busyEnd() = std::move(end);
}

struct Report::Private {
  std::unique_ptr<Template> tmpl;
  DataBindings own;
  // This is not owned: the caller keeps the shared bindings alive while the report uses them.
  const DataBindings* shared = nullptr;
  QHash<QString, QPair<QString, QVariant>> variables;  // upper-case key
  VariableGetter getter;
  PreparedPages pages;
  bool prepared = false;
  // One provider serves every Report in the program.
  static FileNameProvider fileNameProvider;
};

Report::FileNameProvider Report::Private::fileNameProvider;

Report::Report() : d(std::make_unique<Private>()) {}
Report::~Report() = default;

void Report::load(const QString& path) {
  QFile f(path);
  // Both failures carry the path as the error's file.
  if (!f.exists()) throw ReportError(QStringLiteral("a sablonfájl nem található"), path);
  if (!f.open(QIODevice::ReadOnly))
    throw ReportError(QStringLiteral("a sablonfájl nem olvasható: %1").arg(f.errorString()), path);
  loadFromData(f.readAll(), path);
}

void Report::loadFromData(const QByteArray& xml, const QString& fileName) {
  // If reading throws, the assignment does not happen and the previous template and pages remain.
  d->tmpl = TemplateReader::read(xml, fileName);
  // Pages laid out from the previous template no longer belong to this one.
  d->pages.clear();
  d->prepared = false;
}

const QString& Report::fileName() const {
  // A static empty name keeps the returned reference valid when nothing is loaded.
  static const QString none;
  return d->tmpl ? d->tmpl->fileName : none;
}

bool Report::isLoaded() const { return d->tmpl != nullptr; }

ReportObject* Report::findObject(const QString& name) const {
  if (!d->tmpl) return nullptr;
  return d->tmpl->byName.value(name.trimmed().toUpper());
}

void Report::hideColumn(const QString& name) {
  ReportObject* column = findObject(name);
  Band* band = column ? column->parentBand() : nullptr;
  // The object must sit on a band and must not be a band itself.
  if (!band || column->kind() == ObjectKind::Band)
    throw ReportError(QStringLiteral("a sablonban nincs ilyen oszlop: %1").arg(name), fileName());
  // A column already hidden has already closed its gap; shifting again would move its neighbours
  // twice.
  if (!column->isVisible()) return;
  // The column is hidden before the scan, so even a zero-width column, whose left equals its edge,
  // is not taken as its own neighbour.
  column->setVisible(false);
  constexpr double eps = 1e-6;
  const double edge = column->left() + column->width();
  std::vector<ReportObject*> right;
  double next = -1;
  for (ReportObject* o : band->objects()) {
    // Objects touching the column's right edge count as lying to its right; eps absorbs rounding
    // in stored positions.
    if (!o->isVisible() || o->left() < edge - eps) continue;
    right.push_back(o);
    if (next < 0 || o->left() < next) next = o->left();
  }
  if (right.empty()) return;
  // Take a column at 50 mm, 20 mm wide, with neighbours at 72 and 100: next is 72, the shift is
  // 22, and the neighbours move to 50 and 78.
  const double shift = next - column->left();
  const double bandRight = band->width();
  for (ReportObject* o : right) {
    // This is decided before the move: an object ending at the band's right edge is widened by the
    // shift, so it still ends there.
    const bool toEdge = o->left() + o->width() >= bandRight - eps;
    o->setLeft(o->left() - shift);
    if (toEdge) o->setWidth(o->width() + shift);
  }
}

namespace {

template <class T>
T* typed(const Report& r, const QString& name, bool ok(const ReportObject*), const char* what) {
  ReportObject* o = r.findObject(name);
  if (!o)
    throw ReportError(QStringLiteral("a sablonban nincs ilyen objektum: %1").arg(name), r.fileName());
  // The predicate guards the static_cast below; a wrong kind reports the object's source line and
  // name.
  if (!ok(o))
    throw ReportError(QStringLiteral("az objektum nem %1").arg(QLatin1StringView(what)),
                      r.fileName(), o->sourceLine(), o->name());
  return static_cast<T*>(o);
}

}  // namespace

MemoObject* Report::memo(const QString& name) const {
  return typed<MemoObject>(*this, name, [](const ReportObject* o) { return o->kind() == ObjectKind::Memo; },
                           "memó");
}

DataBand* Report::dataBand(const QString& name) const {
  return typed<DataBand>(*this, name, [](const ReportObject* o) {
    // A band qualifies only when its band type is Data.
    return o->kind() == ObjectKind::Band && static_cast<const Band*>(o)->bandType() == BandType::Data;
  }, "adatsáv");
}

Band* Report::band(const QString& name) const {
  return typed<Band>(*this, name, [](const ReportObject* o) { return o->kind() == ObjectKind::Band; },
                     "sáv");
}

SubreportObject* Report::subreport(const QString& name) const {
  return typed<SubreportObject>(
      *this, name, [](const ReportObject* o) { return o->kind() == ObjectKind::Subreport; }, "alriport");
}

RichObject* Report::rich(const QString& name) const {
  return typed<RichObject>(*this, name, [](const ReportObject* o) { return o->kind() == ObjectKind::Rich; },
                           "formázott szöveg");
}

PictureObject* Report::picture(const QString& name) const {
  return typed<PictureObject>(
      *this, name, [](const ReportObject* o) { return o->kind() == ObjectKind::Picture; }, "kép");
}

const std::vector<ReportPage*>& Report::pages() const {
  static const std::vector<ReportPage*> none;
  return d->tmpl ? d->tmpl->pages : none;
}

void Report::registerDataSet(const QString& name, ClientDataSet* dataSet) { d->own.add(name, dataSet); }

void Report::setBindings(const DataBindings* bindings) { d->shared = bindings; }

ClientDataSet* Report::dataSet(const QString& name) const {
  // The report's own registrations win over the shared bindings.
  ClientDataSet* ds = d->own.find(name);
  if (!ds && d->shared) ds = d->shared->find(name);
  return ds;
}

void Report::setVariable(const QString& name, const QVariant& value) {
  d->variables.insert(name.trimmed().toUpper(), {name.trimmed(), value});
}

QVariant Report::variable(const QString& name) const {
  const QString key = name.trimmed().toUpper();
  // Values set on the report win over the template's defaults; the getter is not applied here.
  const auto it = d->variables.constFind(key);
  if (it != d->variables.constEnd()) return it->second;
  if (d->tmpl) return d->tmpl->variables.value(key).second;
  return QVariant();
}

void Report::clearVariables() { d->variables.clear(); }

void Report::setVariableGetter(VariableGetter getter) { d->getter = std::move(getter); }

void Report::prepare() {
  if (!d->tmpl) throw ReportError(QStringLiteral("nincs betöltött sablon"));
  // laid out in any other face, the pages would not be the designed ones
  faces::requireInstalled();
  // Busy starts only after the template and face checks, so those errors never show the indicator.
  const Busy busy;
  d->pages.clear();
  // These are reset before the run, so a run that throws leaves no pages and the report
  // unprepared.
  d->prepared = false;
  Engine::Inputs in;
  in.tmpl = d->tmpl.get();
  in.own = &d->own;
  in.shared = d->shared;
  in.variables = &d->variables;
  in.getter = &d->getter;
  // The engine reaches the report's state through these pointers and lives only for this call.
  Engine engine(in);
  d->pages = engine.run();
  d->prepared = true;
}

const PreparedPages& Report::preparedPages() const { return d->pages; }

int Report::pageCount() const { return int(d->pages.size()); }

void Report::showPreview(QWidget* parent) {
  // An earlier preparation is reused as it is.
  if (!d->prepared) prepare();
  std::unique_ptr<ReportPreview> preview;
  {
    // the preview paints every page before it is shown
    const Busy busy;
    // The guard's scope ends before exec, so the indicator is gone while the window waits for the
    // user.
    preview = std::make_unique<ReportPreview>(*this, parent);
  }
  preview->exec();
}

bool Report::print(QWidget* parent) {
  if (!d->prepared) prepare();
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QFileInfo(fileName()).completeBaseName());
  if (!d->pages.isEmpty()) {
    const QSizeF s = d->pages.first().size;
    // The dialog opens in the first page's orientation: a 297 × 210 mm page is landscape.
    printer.setPageOrientation(s.width() > s.height() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
  }
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Nyomtatás"));
  // The maximum is at least 1, so the page range stays valid for a report with no pages.
  dialog.setMinMax(1, std::max(1, pageCount()));
  if (dialog.exec() != QDialog::Accepted) return false;
  const Busy busy;
  printTo(printer);
  return true;
}

void Report::printTo(QPrinter& printer) const {
  const PreparedPages& pages = d->pages;
  if (pages.isEmpty()) return;
  // Full page puts the painter's origin at the paper corner, as paintPage expects, not inside the
  // margins.
  printer.setFullPage(true);
  int from = 1, to = int(pages.size());
  // A from page of 0 means all pages, and a to page of 0 keeps the last page as the end.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = std::max(1, printer.fromPage());
    to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
  }
  auto layoutOf = [](const PreparedPage& p) {
    const double w = p.size.width(), h = p.size.height();
    const bool landscape = w > h;
    // QPageSize takes the portrait dimensions and the orientation is set apart: 297 × 210 becomes
    // a 210 × 297 size, landscape.
    return QPageLayout(QPageSize(QSizeF(landscape ? h : w, landscape ? w : h), QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
  };
  // only a change of paper is passed on: a preview's printer refuses any
  // change once painting has begun
  auto use = [&printer](const QPageLayout& l) {
    const QPageLayout now = printer.pageLayout();
    if (!now.pageSize().isEquivalentTo(l.pageSize()) || now.orientation() != l.orientation())
      printer.setPageLayout(l);
  };
  // The first page's paper is set before begin, and each later one before its newPage.
  use(layoutOf(pages[from - 1]));
  QPainter painter;
  if (!painter.begin(&printer)) throw ReportError(QStringLiteral("A nyomtató nem indítható el."));
  for (int i = from; i <= to; ++i) {
    if (i > from) {
      use(layoutOf(pages[i - 1]));
      printer.newPage();
    }
    const double dpiX = printer.resolution(), dpiY = printer.resolution();
    paintPage(painter, pages[i - 1], dpiX, dpiY);
  }
  painter.end();
}

QStringList Report::exportTo(ExportFormat format, const QString& path) const {
  // Unlike preview and print, export does not prepare on its own.
  if (!d->prepared) throw ReportError(QStringLiteral("a riport nincs előkészítve"), fileName());
  const Busy busy;
  const QString title = QFileInfo(fileName()).completeBaseName();
  switch (format) {
    case ExportFormat::Pdf: exporters::writePdf(d->pages, path, title); return {path};
    case ExportFormat::Xls: exporters::writeXls(d->pages, path, title); return {path};
    case ExportFormat::Html: exporters::writeHtml(d->pages, path, title); return {path};
    // The image formats write one file per page and return all their names.
    case ExportFormat::Jpeg: return exporters::writeImages(d->pages, path, "JPG");
    case ExportFormat::Bmp: return exporters::writeImages(d->pages, path, "BMP");
    case ExportFormat::Rtf: exporters::writeRtf(d->pages, path); return {path};
  }
  return {};
}

bool Report::exportWithDialog(ExportFormat format, QWidget* parent) const {
  // The suggestion is the template's base name plus the suffix: Reports/naplo.fr3 gives naplo.pdf
  // for PDF.
  const QString suggested =
      QFileInfo(fileName()).completeBaseName() + u'.' + exportFormatSuffix(format);
  const QString path = askFileName(format, suggested, parent);
  if (path.isEmpty()) return false;
  exportTo(format, path);
  return true;
}

void Report::setFileNameProvider(FileNameProvider provider) {
  Private::fileNameProvider = std::move(provider);
}

QString Report::askFileName(ExportFormat format, const QString& suggested, QWidget* parent) {
  // A provider's answer is returned as it is, without the suffix added below.
  if (Private::fileNameProvider) return Private::fileNameProvider(format, suggested, parent);
  const QString filter =
      QStringLiteral("%1 (*.%2)").arg(exportFormatName(format), exportFormatSuffix(format));
  QString path = platform::askSaveFileName(parent, QStringLiteral("Mentés"), suggested, filter);
  // Only a name with no suffix gets one: jelentes becomes jelentes.pdf, while jelentes.txt stays
  // as it is.
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
    path += u'.' + exportFormatSuffix(format);
  return path;
}

}  // namespace platform::report
