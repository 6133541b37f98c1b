#pragma once

#include <functional>
// The main window: the menu bar and the column of speed buttons from which
// every part of the program is opened. Its first activation maximises it
// and logs the user in; after each login the user's rights and the care
// mode decide which items are shown and which buttons can be pressed, the
// menu of saved queries is rebuilt and the status bar names the version
// and the user. One instance, formFomenu, made first at start-up; it is
// the main form, so closing it ends the program.
//
// Tags. Every menu item, submenu and speed button that the rights or the
// mode govern carries a dynamic property "Tag" (set in Fomenu.ui):
//   1..999  the MUVELET id whose right shows the item / enables the button
//   1000    home-care mode only (OPCIO.NAPPALI = 0)
//   1001    day-care mode only (OPCIO.NAPPALI = 1)
// Untagged items are never touched by ApplyRights.

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QMenu;

namespace Ui {
class TformFomenu;
}

class TformFomenu : public QMainWindow {
  Q_OBJECT

 public:
  // Tags of the mode-governed items.
  static constexpr int TagHomeCare = 1000;
  static constexpr int TagDayCare = 1001;

  explicit TformFomenu(QWidget* parent = nullptr);
  ~TformFomenu() override;

  // Applies the loaded rights (dm.cdsJogosultsag) and the care mode
  // (dm.cdsOpcio, NAPPALI) to the tagged items and buttons, then rebuilds
  // the saved-query menu. Every tagged item is first put back to its
  // design state, so what an earlier user's rights hid does not outlive a
  // user switch. Called after each login and after the user register.
  void ApplyRights();
  // Rebuilds "Mentett lekérdezések" from dm.cdsStatsema (the saved queries
  // the logged-in user may run); hidden when there is none. Called by
  // ApplyRights and by the general query after each run.
  void BuildSavedQueryMenu();

  // The status bar's panels: 0 the program version, 1 the user's name.
  QString StatusText(int panel) const;

  // The tagged menu items and speed buttons, in the form's order.
  QList<QObject*> TaggedComponents() const;
  // The Tag of a menu item, submenu or button (0 when it has none).
  static int TagOf(const QObject* component);

  // The items whose windows lie in the client and report folders, named
  // after their menu items. The program's entry gives each one its opener
  // (SetOpener) before the main window is shown; CheckOpeners() then
  // refuses a start that left one out, and an item without an opener says
  // so when it is chosen instead of doing nothing.
  enum class Item {
    Radezidttnyilvntarts1,    // client register
    Vrlistanyilvntarts1,      // waiting list
    Gondozsoknyilvntartsa1,   // care diary of every client
    Radezidttanknt1,          // group entry per client
    Napibontsban1,            // group entry per day
    ltalnoslekrdezs1,         // general query
    Gondozsirkgondozottanknt1,  // report 1
    Radezidsirkvessszestje1,    // report 2
    Gondozsirknapisszestje1,    // report 3
    Nappalielltsbanrszeslkltogatsisesemnynaplja1,      // report 13
    Nappalielltsbanrszeslkltogatsisesemnynapljahavi1,  // report 15
    Nappalielltsbanrszeslkltogatsisesemnynapljaves1,   // report 16
    Havisszestlap1,                                     // report 14
    Gondozsisesemnynapl1,            // report 5 or 9
    Gondozsisesemnynapl20180701tl1,  // report 11 or 12
    Gondozsisesemnynapl20180701tl2,  // report 17
    miMegallapodas,                  // report 6
    Negyedvesjelentsksztse1,  // quarterly report
    veskimutatsksztse1,       // yearly report
    Aktvelltottaklistja1,     // active clients
  };
  // Every item, in the menus' order.
  static const QList<Item>& Items();
  // The object name of its menu item ("Radezidttnyilvntarts1" …).
  static QString ItemName(Item item);

  static void SetOpener(Item item, std::function<void()> open);
  static bool HasOpener(Item item);
  // The items of "Mentett lekérdezések" run their saved query through this
  // opener, given the query's id (STATSEMA.ID_STATSEMA).
  static void SetSavedQueryOpener(std::function<void(int schemaId)> open);
  // The items left without an opener (the saved queries' menu included, as
  // "mMentettStat"); empty when every one has its window.
  static QStringList MissingOpeners();
  // Throws std::logic_error naming them when an item has no opener.
  static void CheckOpeners();

 public Q_SLOTS:
  // The first activation: maximise, log in (cancel closes the program),
  // load and apply the user's rights, fill the status bar. Later calls do
  // nothing.
  void FormActivate();

  // "Törzsadatok"
  void Radezidttnyilvntarts1Click();
  void Vrlistanyilvntarts1Click();
  void rzsadatokbelltsai1Click();
  // "Műveletek"
  void Gondozsoknyilvntartsa1Click();
  void Radezidttanknt1Click();
  void Napibontsban1Click();
  // "Lekérdezések"
  void ltalnoslekrdezs1Click();
  void MentettStatMegjelenik();
  void Gondozsirkgondozottanknt1Click();
  void Radezidsirkvessszestje1Click();
  void Gondozsirknapisszestje1Click();
  void Nappalielltsbanrszeslkltogatsisesemnynaplja1Click();
  void Nappalielltsbanrszeslkltogatsisesemnynapljahavi1Click();
  void Nappalielltsbanrszeslkltogatsisesemnynapljaves1Click();
  void Havisszestlap1Click();
  void Gondozsisesemnynapl1Click();
  void Gondozsisesemnynapl20180701tl1Click();
  void Gondozsisesemnynapl20180701tl2Click();
  void miMegallapodasClick();
  void Negyedvesjelentsksztse1Click();
  void veskimutatsksztse1Click();
  void Aktvelltottaklistja1Click();
  // "Egyéb"
  void Aprogrambelltsai1Click();
  void Dolgozknyilvntartsa1Click();
  void Felhasznlvlts1Click();
  void Prgramfrisstse1Click();
  void Kilps1Click();
  // Speed buttons (" Eseménynapló " and " Éves kimutatás " share the
  // handlers of their menu items).
  void speedUjbizClick();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void speedStatisztikaClick();
  void SpeedButton3Click();

 protected:
  bool event(QEvent* e) override;

 private:
  // A tagged item with the state it was designed with.
  struct Tagged {
    QPointer<QObject> component;
    int tag = 0;
    bool visible = true;
    bool enabled = true;
  };
  void CollectTagged();
  void RestoreDesignState();
  // Loads the rights of dm's current user and applies them.
  void ReloadRights();
  void ShowUserName();
  static void SetItemVisible(QObject* component, bool visible);
  static void LetMessagesThrough();
  static void RunOpener(Item item);

  std::unique_ptr<Ui::TformFomenu> ui;
  QList<Tagged> tagged_;
  QLabel* statusPanels_[2] = {nullptr, nullptr};
  bool firstActivation_ = true;
  bool activationQueued_ = false;
};

extern TformFomenu* formFomenu;
