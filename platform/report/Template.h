#pragma once
// A loaded template: the objects of the report and the reader that makes
// them from the XML text (format: FORMAT.md).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

#include "ReportObjects.h"

class QXmlStreamReader;

namespace platform::report {

struct Template {
  QString fileName;  // as given to load(), used in messages
  QString baseDir;   // folder for relative file names in the template
  std::vector<std::unique_ptr<ReportObject>> objects;  // owns every object
  std::vector<std::unique_ptr<Group>> groups;
  std::vector<ReportPage*> pages;                      // in file order
  QHash<QString, ReportObject*> byName;                // upper-case names
  // Variables declared in the template: upper-case name → (name, value).
  QHash<QString, QPair<QString, QVariant>> variables;
};

class TemplateReader {
 public:
  // Limits past which a template is refused where the fault stands: no
  // printout of the program comes near them, and past them printing would
  // run until the memory is gone (a band of absurd height) or the loader
  // until the stack is (bands nested in one another without end).
  static constexpr double MaxSize = 10000;   // mm, or points for fonts
  static constexpr int MaxBandNesting = 50;  // bands and groups inside one another
  static constexpr int MaxRowCount = 100000;  // rows of a data band without a dataset
  static constexpr int MaxColumns = 100;      // columns of a data band

  // Throws ReportError with the file, line and object of the fault.
  static std::unique_ptr<Template> read(const QByteArray& xml, const QString& fileName);

 private:
  TemplateReader(QXmlStreamReader& xml, Template& t)
      : xml_(xml), t_(t), fileName_(t.fileName), baseDir_(t.baseDir) {}

  void readReport();
  void readVariables();
  void readPage(const TextStyle& inherited);
  // One element inside <page>; returns the band it made (null for none).
  Band* readPageElement(ReportPage* page, const TextStyle& style);
  // One element inside a band.
  void readBandElement(Band* band, ReportPage* page, const TextStyle& style);
  // <include>: a piece of a shared file read in its place, inside a page
  // (band null) or inside a band.
  void readInclude(ReportPage* page, Band* band, const TextStyle& style);
  Band* readBand(BandType type, ReportPage* page, Band* parent, const TextStyle& inherited);
  DataBand* readData(ReportPage* page, Band* parent, const TextStyle& inherited,
                     std::vector<Group*> groups);
  DataBand* readGroup(ReportPage* page, Band* parent, const TextStyle& inherited,
                      std::vector<Group*> outer);
  void readBandContent(Band* band, ReportPage* page, const TextStyle& style);
  ReportObject* readObject(Band* band, const TextStyle& style);

  template <class T, class... A>
  T* make(A&&... args);
  void registerName(ReportObject* o);

  // attribute helpers; each consumed attribute is ticked off so that an
  // unknown one can be reported
  void beginAttributes();
  QString attr(const char* name, const QString& def = QString());
  bool has(const char* name) const;
  double number(const char* name, double def, bool required = false);
  int integer(const char* name, int def, int max);
  bool boolean(const char* name, bool def);
  QColor color(const char* name, const QColor& def);
  TextStyle fontAttributes(const TextStyle& inherited);
  FrameStyle frameAttributes(const FrameStyle& def);
  void geometry(ReportObject* o, bool heightRequired = true);
  void endAttributes();

  [[noreturn]] void fail(const QString& reason, int line = -1) const;
  // Refuses a band or group nested deeper than MaxBandNesting.
  void checkNesting() const;
  void skipElement();

  QXmlStreamReader& xml_;
  Template& t_;
  QString fileName_;  // the file read (a shared file's for an included piece)
  QString baseDir_;   // its folder, for relative file names
  std::shared_ptr<const IncludeSite> site_;  // set while reading an included piece
  int includeDepth_ = 0;
  QString currentObject_;
  int currentLine_ = 0;
  int nesting_ = 0;  // bands and groups being read, the current one included
  QStringList pendingAttributes_;
  QStringList missingAttributes_;
};

// The shared file an <include> reads when it names none, in the template's
// folder: the house style of the printouts (FORMAT.md, "House style").
extern const char* const kHouseStyleFile;

// Removes the first line break and the indentation shared by all lines of a
// memo's text written on lines of its own.
QString dedentText(const QString& text);

}  // namespace platform::report
