#pragma once
// Field definitions of a client dataset: what a column holds, how it is
// shown and how the provider treats it when changes are written back.
//
// Declared in code, in the order the dataset shows them:
//
//   ds.addField(FieldDef::int32("ID_UGYFEL").hidden().key());
//   ds.addField(FieldDef::text("NEV", 40).label("Név"));
//   ds.addField(FieldDef::date("BELEPES").label("Ellátás kezdete")
//                   .format("yyyy.MM.dd."));
//   ds.addField(FieldDef::int32("ELLATAS_IDOTARTAMA").calculated()
//                   .label("Ellátás időtartama").format("#0 nap"));
//   ds.addField(FieldDef::text("MEGYENEV", 30)
//                   .lookup(&megye, "ID_MEGYE", "ID_MEGYE", "NEV"));

#include <QString>

#include <exception>

namespace platform {

class ClientDataSet;

enum class FieldType {
  Int16,
  Int32,
  Int64,
  Double,
  Decimal,
  Date,
  Time,
  DateTime,
  Text,
  Blob,
  Bool,
};

enum class FieldKind {
  Data,        // a column of the query
  Calculated,  // filled by the dataset's calculated-fields handler
  Lookup,      // read from another dataset by key
};

bool isNumericType(FieldType t);
bool isTextType(FieldType t);
QString fieldTypeName(FieldType t);

struct FieldDef {
  QString name;
  FieldType type = FieldType::Text;
  int size = 0;           // characters of a text field; digits of a decimal
  QString displayLabel;   // shown in grid headers and messages; name if empty
  int displayWidth = 0;   // in characters; 0 = derived from type and size
  QString displayFormat;  // numeric or date picture (see Formatter)
  bool visible = true;
  bool isRequired = false;
  bool isKey = false;      // identifies the row when changes are written
  bool writeBack = true;   // false: never written to the database
  bool negativeAllowed = true;  // false: a number field that takes no negative number
  FieldKind kind = FieldKind::Data;
  // Look-up fields: the value of lookupResultField in the row of
  // lookupDataSet whose lookupKeyFields equal this row's keyFields
  // (field lists separated by ';').
  ClientDataSet* lookupDataSet = nullptr;
  QString keyFields;
  QString lookupKeyFields;
  QString lookupResultField;

  // Factories by type.
  static FieldDef int16(const QString& name);
  static FieldDef int32(const QString& name);
  static FieldDef int64(const QString& name);
  static FieldDef float64(const QString& name);
  static FieldDef decimal(const QString& name, int precision = 15);
  static FieldDef date(const QString& name);
  static FieldDef time(const QString& name);
  static FieldDef dateTime(const QString& name);
  static FieldDef text(const QString& name, int size);
  static FieldDef blob(const QString& name);
  static FieldDef boolean(const QString& name);

  // Chainable settings.
  FieldDef& label(const QString& text) { displayLabel = text; return *this; }
  FieldDef& width(int chars) { displayWidth = chars; return *this; }
  FieldDef& format(const QString& picture) { displayFormat = picture; return *this; }
  FieldDef& hidden() { visible = false; return *this; }
  FieldDef& required() { isRequired = true; return *this; }
  FieldDef& key() { isKey = true; return *this; }
  FieldDef& notNegative() { negativeAllowed = false; return *this; }
  FieldDef& notWrittenBack() { writeBack = false; return *this; }
  FieldDef& calculated() { kind = FieldKind::Calculated; writeBack = false; return *this; }
  FieldDef& lookup(ClientDataSet* dataSet, const QString& keysHere,
                   const QString& keysThere, const QString& result) {
    kind = FieldKind::Lookup;
    writeBack = false;
    lookupDataSet = dataSet;
    keyFields = keysHere;
    lookupKeyFields = keysThere;
    lookupResultField = result;
    return *this;
  }

  QString labelOrName() const { return displayLabel.isEmpty() ? name : displayLabel; }
  // The width a grid gives the column, in characters.
  int effectiveDisplayWidth() const;
  // True when the provider writes the field to the update table.
  bool writable() const { return kind == FieldKind::Data && writeBack; }
};

// The exception type of the dataset layer. what() is UTF-8.
class DataSetError : public std::exception {
 public:
  explicit DataSetError(QString message);
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

}  // namespace platform
