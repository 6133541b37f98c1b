#include "Fomenu.h"
#include "Dolgozo.h"
#include "Opcio.h"
#include "Torzsadat.h"

#include <QHash>

#include "ui_Fomenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QRadialGradient>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <stdexcept>

#include "Ablaknev.h"
#include "Bejelentkezes.h"
#include "FontSubstitutes.h"
#include "Rutin.h"
#include "Udm.h"
#include "FormPlacement.h"
#include "Uzenet.h"
#include "Update.h"

TformFomenu* formFomenu = nullptr;

namespace {

const char* const TagProperty = "Tag";
// Actions of the .ui that stand for separator lines (N1 … N7) carry this
// property; they become separators when the form is built.
const char* const SeparatorProperty = "separatorLine";

// The stretched background of the client area: the banner's blue fading
// into white, with a few soft rings.
QPixmap BackgroundPicture() {
  const QSize size(727, 523);
  QPixmap pm(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient fill(0, 0, size.width(), size.height());
  fill.setColorAt(0.0, QColor(250, 251, 255));
  fill.setColorAt(0.55, QColor(221, 230, 248));
  fill.setColorAt(1.0, TAblaknev::BannerColor());
  p.fillRect(pm.rect(), fill);
  const struct {
    double x, y, r;
    int alpha;
  } rings[] = {{0.78, 0.72, 0.42, 60}, {0.86, 0.80, 0.28, 70}, {0.18, 0.20, 0.22, 35}};
  for (const auto& ring : rings) {
    const QPointF c(ring.x * size.width(), ring.y * size.height());
    const double r = ring.r * size.height();
    QRadialGradient g(c, r);
    g.setColorAt(0.0, QColor(255, 255, 255, 0));
    g.setColorAt(0.85, QColor(255, 255, 255, ring.alpha));
    g.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
  }
  return pm;
}

bool IsMenuItem(const QObject* c) {
  return qobject_cast<const QAction*>(c) || qobject_cast<const QMenu*>(c);
}

}  // namespace

TformFomenu::TformFomenu(QWidget* parent) : QMainWindow(parent), ui(new Ui::TformFomenu) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);

  for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
    if (a->property(SeparatorProperty).toBool()) a->setSeparator(true);

  ui->image->setPixmap(BackgroundPicture());

  QStyle* st = style();
  ui->speedUjbiz->setIcon(st->standardIcon(QStyle::SP_DirHomeIcon));
  ui->SpeedButton1->setIcon(st->standardIcon(QStyle::SP_FileDialogListView));
  ui->SpeedButton2->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
  ui->speedStatisztika->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
  ui->spEsemenyNaplo->setIcon(st->standardIcon(QStyle::SP_FileIcon));
  ui->spEvesKimutatas->setIcon(st->standardIcon(QStyle::SP_FileDialogInfoView));
  ui->SpeedButton3->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));

  static const int panelWidths[2] = {100, 250};
  for (int i = 0; i < 2; ++i) {
    auto* panel = new QLabel(ui->statusbar);
    panel->setObjectName(QStringLiteral("statusPanel%1").arg(i));
    panel->setFixedWidth(panelWidths[i]);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setIndent(4);
    ui->statusbar->addWidget(panel);
    statusPanels_[i] = panel;
  }

  // Client area 851 × 547 below the menu bar, centred on the desktop.
  resize(851, 547 + ui->mainMenu->sizeHint().height());
  CenterOnScreen(this);

  CollectTagged();

  connect(ui->Radezidttnyilvntarts1, &QAction::triggered, this,
          &TformFomenu::Radezidttnyilvntarts1Click);
  connect(ui->Vrlistanyilvntarts1, &QAction::triggered, this,
          &TformFomenu::Vrlistanyilvntarts1Click);
  connect(ui->rzsadatokbelltsai1, &QAction::triggered, this,
          &TformFomenu::rzsadatokbelltsai1Click);
  connect(ui->Gondozsoknyilvntartsa1, &QAction::triggered, this,
          &TformFomenu::Gondozsoknyilvntartsa1Click);
  connect(ui->Radezidttanknt1, &QAction::triggered, this, &TformFomenu::Radezidttanknt1Click);
  connect(ui->Napibontsban1, &QAction::triggered, this, &TformFomenu::Napibontsban1Click);
  connect(ui->ltalnoslekrdezs1, &QAction::triggered, this, &TformFomenu::ltalnoslekrdezs1Click);
  connect(ui->Gondozsirkgondozottanknt1, &QAction::triggered, this,
          &TformFomenu::Gondozsirkgondozottanknt1Click);
  connect(ui->Radezidsirkvessszestje1, &QAction::triggered, this,
          &TformFomenu::Radezidsirkvessszestje1Click);
  connect(ui->Gondozsirknapisszestje1, &QAction::triggered, this,
          &TformFomenu::Gondozsirknapisszestje1Click);
  connect(ui->Nappalielltsbanrszeslkltogatsisesemnynaplja1, &QAction::triggered, this,
          &TformFomenu::Nappalielltsbanrszeslkltogatsisesemnynaplja1Click);
  connect(ui->Nappalielltsbanrszeslkltogatsisesemnynapljahavi1, &QAction::triggered, this,
          &TformFomenu::Nappalielltsbanrszeslkltogatsisesemnynapljahavi1Click);
  connect(ui->Nappalielltsbanrszeslkltogatsisesemnynapljaves1, &QAction::triggered, this,
          &TformFomenu::Nappalielltsbanrszeslkltogatsisesemnynapljaves1Click);
  connect(ui->Havisszestlap1, &QAction::triggered, this, &TformFomenu::Havisszestlap1Click);
  connect(ui->Gondozsisesemnynapl1, &QAction::triggered, this,
          &TformFomenu::Gondozsisesemnynapl1Click);
  connect(ui->Gondozsisesemnynapl20180701tl1, &QAction::triggered, this,
          &TformFomenu::Gondozsisesemnynapl20180701tl1Click);
  connect(ui->Gondozsisesemnynapl20180701tl2, &QAction::triggered, this,
          &TformFomenu::Gondozsisesemnynapl20180701tl2Click);
  connect(ui->miMegallapodas, &QAction::triggered, this, &TformFomenu::miMegallapodasClick);
  connect(ui->Negyedvesjelentsksztse1, &QAction::triggered, this,
          &TformFomenu::Negyedvesjelentsksztse1Click);
  connect(ui->veskimutatsksztse1, &QAction::triggered, this,
          &TformFomenu::veskimutatsksztse1Click);
  connect(ui->Aktvelltottaklistja1, &QAction::triggered, this,
          &TformFomenu::Aktvelltottaklistja1Click);
  connect(ui->Aprogrambelltsai1, &QAction::triggered, this,
          &TformFomenu::Aprogrambelltsai1Click);
  connect(ui->Dolgozknyilvntartsa1, &QAction::triggered, this,
          &TformFomenu::Dolgozknyilvntartsa1Click);
  connect(ui->Felhasznlvlts1, &QAction::triggered, this, &TformFomenu::Felhasznlvlts1Click);
  // "Jelszócsere" has no handler.
  connect(ui->Prgramfrisstse1, &QAction::triggered, this, &TformFomenu::Prgramfrisstse1Click);
  connect(ui->Kilps1, &QAction::triggered, this, &TformFomenu::Kilps1Click);

  connect(ui->speedUjbiz, &QToolButton::clicked, this, &TformFomenu::speedUjbizClick);
  connect(ui->SpeedButton1, &QToolButton::clicked, this, &TformFomenu::SpeedButton1Click);
  connect(ui->SpeedButton2, &QToolButton::clicked, this, &TformFomenu::SpeedButton2Click);
  connect(ui->speedStatisztika, &QToolButton::clicked, this,
          &TformFomenu::speedStatisztikaClick);
  connect(ui->spEsemenyNaplo, &QToolButton::clicked, this,
          &TformFomenu::Gondozsisesemnynapl20180701tl1Click);
  connect(ui->spEvesKimutatas, &QToolButton::clicked, this,
          &TformFomenu::veskimutatsksztse1Click);
  connect(ui->SpeedButton3, &QToolButton::clicked, this, &TformFomenu::SpeedButton3Click);
}

TformFomenu::~TformFomenu() = default;

// ------------------------------------------------------------ tagged items

int TformFomenu::TagOf(const QObject* component) {
  return component ? component->property(TagProperty).toInt() : 0;
}

void TformFomenu::CollectTagged() {
  tagged_.clear();
  auto add = [this](QObject* c) {
    const int tag = TagOf(c);
    if (tag == 0) return;
    Tagged t;
    t.component = c;
    t.tag = tag;
    if (auto* w = qobject_cast<QAbstractButton*>(c)) {
      t.visible = !w->isHidden();
      t.enabled = w->isEnabled();
    } else if (auto* m = qobject_cast<QMenu*>(c)) {
      t.visible = m->menuAction()->isVisible();
      t.enabled = m->menuAction()->isEnabled();
    } else if (auto* a = qobject_cast<QAction*>(c)) {
      t.visible = a->isVisible();
      t.enabled = a->isEnabled();
    }
    tagged_.append(t);
  };

  // The speed buttons in their column, then the menus from left to right,
  // each item before the items of its submenu. The saved-query items are
  // the saved-query menu's own and are not governed here.
  for (QAbstractButton* b : ui->scrollPanelContents->findChildren<QAbstractButton*>())
    add(b);
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (QMenu* sub = a->menu()) {
        add(sub);
        if (sub != ui->mMentettStat) walk(sub);
      } else {
        add(a);
      }
    }
  };
  for (QAction* top : ui->mainMenu->actions())
    if (QMenu* m = top->menu()) walk(m);
}

QList<QObject*> TformFomenu::TaggedComponents() const {
  QList<QObject*> out;
  for (const Tagged& t : tagged_)
    if (t.component) out << t.component.data();
  return out;
}

void TformFomenu::SetItemVisible(QObject* component, bool visible) {
  if (auto* m = qobject_cast<QMenu*>(component))
    m->menuAction()->setVisible(visible);
  else if (auto* a = qobject_cast<QAction*>(component))
    a->setVisible(visible);
  else if (auto* w = qobject_cast<QWidget*>(component))
    w->setVisible(visible);
}

void TformFomenu::RestoreDesignState() {
  for (const Tagged& t : tagged_) {
    QObject* c = t.component;
    if (!c) continue;
    SetItemVisible(c, t.visible);
    if (auto* w = qobject_cast<QWidget*>(c); w && !qobject_cast<QMenu*>(c))
      w->setEnabled(t.enabled);
    else if (auto* m = qobject_cast<QMenu*>(c))
      m->menuAction()->setEnabled(t.enabled);
    else if (auto* a = qobject_cast<QAction*>(c))
      a->setEnabled(t.enabled);
  }
}

void TformFomenu::ApplyRights() {
  // Rights are applied to the design state, not on top of what the
  // previous user's rights left: a user without a row for an operation
  // sees its items as designed.
  RestoreDesignState();

  platform::ClientDataSet* rights = dm->cdsJogosultsag;
  const bool haveRights = rights->isActive();
  const int nappali = dm->Options().dayCareValue;

  for (const Tagged& t : tagged_) {
    QObject* c = t.component;
    if (!c) continue;
    auto* button = qobject_cast<QAbstractButton*>(c);
    if (haveRights && rights->locate(QStringLiteral("ID_MUVELET"), t.tag, dm->LocateExact)) {
      const bool allowed = rights->fieldByName(QStringLiteral("JOG")).asInteger() != 0;
      if (IsMenuItem(c))
        SetItemVisible(c, allowed);
      else if (button)
        button->setEnabled(allowed);
    }
    if (t.tag == TagHomeCare && (IsMenuItem(c) || button)) SetItemVisible(c, nappali == 0);
    if (t.tag == TagDayCare && IsMenuItem(c)) SetItemVisible(c, nappali == 1);
  }

  BuildSavedQueryMenu();
  // The group entry of care belongs to the day-care mode, whatever the
  // right of its operation says.
  SetItemVisible(ui->mGondozasCsoportos, nappali == 1);
}

void TformFomenu::BuildSavedQueryMenu() {
  platform::ClientDataSet& ds = *dm->cdsStatsema;
  rutin::OpenOrRefresh(ds);
  // The items go later, not at once: the menu is rebuilt while the item
  // that ran a saved query is still delivering its click.
  for (QAction* old : ui->mMentettStat->actions()) {
    ui->mMentettStat->removeAction(old);
    old->deleteLater();
  }
  if (ds.isEmpty()) {
    ui->mMentettStat->menuAction()->setVisible(false);
    return;
  }
  ui->mMentettStat->menuAction()->setVisible(true);
  for (ds.first(); !ds.eof(); ds.next()) {
    auto* item = new QAction(ui->mMentettStat);
    item->setText(rutin::CaptionText(ds.fieldByName(QStringLiteral("NEV")).asString() +
                                     QStringLiteral(" ( ") +
                                     ds.fieldByName(QStringLiteral("IDOSZAK")).asString() +
                                     QStringLiteral(" )")));
    item->setProperty(TagProperty, ds.fieldByName(QStringLiteral("ID_STATSEMA")).asInteger());
    connect(item, &QAction::triggered, this, &TformFomenu::MentettStatMegjelenik);
    ui->mMentettStat->addAction(item);
  }
}

// -------------------------------------------------- activation and login

bool TformFomenu::event(QEvent* e) {
  // The login follows the first showing or activation, whichever comes
  // first, once the window is up (a window manager may never activate it).
  if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && firstActivation_ &&
      !activationQueued_) {
    activationQueued_ = true;
    QTimer::singleShot(0, this, &TformFomenu::FormActivate);
  }
  return QMainWindow::event(e);
}

void TformFomenu::LetMessagesThrough() { QCoreApplication::processEvents(); }

void TformFomenu::FormActivate() {
  if (!firstActivation_) return;
  firstActivation_ = false;
  showMaximized();
  LetMessagesThrough();

  if (!formBejelentkezes->Execute()) {
    close();
    return;
  }
  LetMessagesThrough();
  ReloadRights();
  statusPanels_[0]->setText(
      dm->FileVersionText(QCoreApplication::applicationFilePath(), false));
  ShowUserName();
}

void TformFomenu::ReloadRights() {
  dm->LoadUserRights(dm->CurrentUserId);
  ApplyRights();
}

void TformFomenu::ShowUserName() { statusPanels_[1]->setText(dm->CurrentUserName); }

QString TformFomenu::StatusText(int panel) const {
  return panel >= 0 && panel < 2 ? statusPanels_[panel]->text() : QString();
}

void TformFomenu::Felhasznlvlts1Click() {
  if (!formBejelentkezes->Execute()) return;
  ShowUserName();
  LetMessagesThrough();
  ReloadRights();
}

// ---------------------------------------------------------- "Egyéb"

void TformFomenu::Aprogrambelltsai1Click() {
  if (formOpcio) formOpcio->Execute();
}

void TformFomenu::Dolgozknyilvntartsa1Click() {
  // The user register (TformDolgozo::Execute) opens here. Its rights editor
  // loads the rights of the user being edited, so the logged-in user's own
  // rights are loaded and applied again afterwards.
  if (formDolgozo) formDolgozo->Execute();
  ReloadRights();
}

void TformFomenu::Prgramfrisstse1Click() {
  if (!formUpdate || !formUpdate->Execute()) return;
  LetMessagesThrough();
  const QString dir = formUpdate->ProgramDir();
  if (!TformUpdate::StartInstaller(dir))
    uzenet::Inform(QStringLiteral("A letöltött telepítő nem indítható el: ") +
                             TformUpdate::InstallerPath(dir));
  // The program closes either way: the installer replaces its files.
  close();
}

void TformFomenu::Kilps1Click() { close(); }

namespace {

using Item = TformFomenu::Item;

struct ItemEntry {
  Item item;
  const char* name;
};
// The items in the menus' order, with the object names of their menu items.
const ItemEntry kItems[] = {
    {Item::Radezidttnyilvntarts1, "Radezidttnyilvntarts1"},
    {Item::Vrlistanyilvntarts1, "Vrlistanyilvntarts1"},
    {Item::Gondozsoknyilvntartsa1, "Gondozsoknyilvntartsa1"},
    {Item::Radezidttanknt1, "Radezidttanknt1"},
    {Item::Napibontsban1, "Napibontsban1"},
    {Item::ltalnoslekrdezs1, "ltalnoslekrdezs1"},
    {Item::Gondozsirkgondozottanknt1, "Gondozsirkgondozottanknt1"},
    {Item::Radezidsirkvessszestje1, "Radezidsirkvessszestje1"},
    {Item::Gondozsirknapisszestje1, "Gondozsirknapisszestje1"},
    {Item::Nappalielltsbanrszeslkltogatsisesemnynaplja1,
     "Nappalielltsbanrszeslkltogatsisesemnynaplja1"},
    {Item::Nappalielltsbanrszeslkltogatsisesemnynapljahavi1,
     "Nappalielltsbanrszeslkltogatsisesemnynapljahavi1"},
    {Item::Nappalielltsbanrszeslkltogatsisesemnynapljaves1,
     "Nappalielltsbanrszeslkltogatsisesemnynapljaves1"},
    {Item::Havisszestlap1, "Havisszestlap1"},
    {Item::Gondozsisesemnynapl1, "Gondozsisesemnynapl1"},
    {Item::Gondozsisesemnynapl20180701tl1, "Gondozsisesemnynapl20180701tl1"},
    {Item::Gondozsisesemnynapl20180701tl2, "Gondozsisesemnynapl20180701tl2"},
    {Item::miMegallapodas, "miMegallapodas"},
    {Item::Negyedvesjelentsksztse1, "Negyedvesjelentsksztse1"},
    {Item::veskimutatsksztse1, "veskimutatsksztse1"},
    {Item::Aktvelltottaklistja1, "Aktvelltottaklistja1"},
};

QHash<int, std::function<void()>>& openers() {
  static QHash<int, std::function<void()>> map;
  return map;
}

std::function<void(int)>& savedQueryOpener() {
  static std::function<void(int)> open;
  return open;
}

}  // namespace

const QList<TformFomenu::Item>& TformFomenu::Items() {
  static const QList<Item> all = [] {
    QList<Item> out;
    for (const ItemEntry& e : kItems) out << e.item;
    return out;
  }();
  return all;
}

QString TformFomenu::ItemName(Item item) {
  for (const ItemEntry& e : kItems)
    if (e.item == item) return QString::fromLatin1(e.name);
  return QString();
}

void TformFomenu::SetOpener(Item item, std::function<void()> open) {
  if (open)
    openers().insert(int(item), std::move(open));
  else
    openers().remove(int(item));
}

bool TformFomenu::HasOpener(Item item) { return openers().contains(int(item)); }

void TformFomenu::SetSavedQueryOpener(std::function<void(int schemaId)> open) {
  savedQueryOpener() = std::move(open);
}

QStringList TformFomenu::MissingOpeners() {
  QStringList out;
  for (const ItemEntry& e : kItems)
    if (!HasOpener(e.item)) out << QString::fromLatin1(e.name);
  if (!savedQueryOpener()) out << QStringLiteral("mMentettStat");
  return out;
}

void TformFomenu::CheckOpeners() {
  const QStringList missing = MissingOpeners();
  if (missing.isEmpty()) return;
  throw std::logic_error(
      QStringLiteral("A főablak menüpontjai közül ezekhez nem tartozik megnyitandó ablak: %1")
          .arg(missing.join(QStringLiteral(", ")))
          .toStdString());
}

void TformFomenu::RunOpener(Item item) {
  const auto it = openers().constFind(int(item));
  if (it == openers().constEnd()) {
    // a program put together without this item's window: said, not hidden
    uzenet::Inform(QStringLiteral("A(z) „%1” menüponthoz nem tartozik megnyitandó ablak.")
                       .arg(ItemName(item)));
    return;
  }
  (*it)();
}

// ------------------------------------------- forms opened from the menus
//
// Each of these opens a form of its own (named in the comment); the menu
// item or button stays where the rights and the mode put it meanwhile.

void TformFomenu::Radezidttnyilvntarts1Click() {
  // Client register: TformUgyfel::Execute.
  RunOpener(Item::Radezidttnyilvntarts1);
}

void TformFomenu::Vrlistanyilvntarts1Click() {
  // Waiting list: TformUgyfel2::Execute.
  RunOpener(Item::Vrlistanyilvntarts1);
}

void TformFomenu::rzsadatokbelltsai1Click() {
  if (formTorzsadat) formTorzsadat->Execute();
}

void TformFomenu::Gondozsoknyilvntartsa1Click() {
  // Care diary of every client: TformNaplo::Execute with client id 0.
  RunOpener(Item::Gondozsoknyilvntartsa1);
}

void TformFomenu::Radezidttanknt1Click() {
  // Group entry per client: TformGondozasCsoportosUgyfelAdatlap::Execute
  // (samePeriod false).
  RunOpener(Item::Radezidttanknt1);
}

void TformFomenu::Napibontsban1Click() {
  // Group entry per day: TformGondozasCsoportosNapiAdatlap::Execute.
  RunOpener(Item::Napibontsban1);
}

void TformFomenu::ltalnoslekrdezs1Click() {
  // General query: TformStatisztika::Execute with schema id 0.
  RunOpener(Item::ltalnoslekrdezs1);
}

void TformFomenu::MentettStatMegjelenik() {
  // A saved query: TformStatisztika::Execute with this schema id runs it
  // at once, without showing the query form.
  const int schemaId = TagOf(sender());
  if (schemaId == 0) return;
  if (!savedQueryOpener()) {
    uzenet::Inform(QStringLiteral("A mentett lekérdezésekhez nem tartozik megnyitandó ablak."));
    return;
  }
  savedQueryOpener()(schemaId);
}

void TformFomenu::Gondozsirkgondozottanknt1Click() {
  // Report 1: yearly record and summary of the care hours per client.
  RunOpener(Item::Gondozsirkgondozottanknt1);
}

void TformFomenu::Radezidsirkvessszestje1Click() {
  // Report 2: yearly summary of the care hours.
  RunOpener(Item::Radezidsirkvessszestje1);
}

void TformFomenu::Gondozsirknapisszestje1Click() {
  // Report 3: daily summary of the care hours.
  RunOpener(Item::Gondozsirknapisszestje1);
}

void TformFomenu::Nappalielltsbanrszeslkltogatsisesemnynaplja1Click() {
  // Report 13: day-care visit and event diary, one month.
  RunOpener(Item::Nappalielltsbanrszeslkltogatsisesemnynaplja1);
}

void TformFomenu::Nappalielltsbanrszeslkltogatsisesemnynapljahavi1Click() {
  // Report 15: day-care visit and event diary, one year.
  RunOpener(Item::Nappalielltsbanrszeslkltogatsisesemnynapljahavi1);
}

void TformFomenu::Nappalielltsbanrszeslkltogatsisesemnynapljaves1Click() {
  // Report 16: day-care visit and event diary, yearly summary.
  RunOpener(Item::Nappalielltsbanrszeslkltogatsisesemnynapljaves1);
}

void TformFomenu::Havisszestlap1Click() {
  // Report 14: monthly summary sheet.
  RunOpener(Item::Havisszestlap1);
}

void TformFomenu::Gondozsisesemnynapl1Click() {
  // Report 5 or 9: care and event diary.
  RunOpener(Item::Gondozsisesemnynapl1);
}

void TformFomenu::Gondozsisesemnynapl20180701tl1Click() {
  // Report 11 or 12: care and event diary from 2018-07-01 (also the
  // " Eseménynapló " button).
  RunOpener(Item::Gondozsisesemnynapl20180701tl1);
}

void TformFomenu::Gondozsisesemnynapl20180701tl2Click() {
  // Report 17: care and event diary from 2020-01-01.
  RunOpener(Item::Gondozsisesemnynapl20180701tl2);
}

void TformFomenu::miMegallapodasClick() {
  // Report 6: the agreement form of a client.
  RunOpener(Item::miMegallapodas);
}

void TformFomenu::Negyedvesjelentsksztse1Click() {
  // Quarterly report: TformNegyedevesKimutatas::Execute.
  RunOpener(Item::Negyedvesjelentsksztse1);
}

void TformFomenu::veskimutatsksztse1Click() {
  // Yearly report: TfromEvesKimutatas::Execute (also the " Éves kimutatás "
  // button).
  RunOpener(Item::veskimutatsksztse1);
}

void TformFomenu::Aktvelltottaklistja1Click() {
  // Active clients: TformAktivEllatottLista::Execute.
  RunOpener(Item::Aktvelltottaklistja1);
}

// --------------------------------------------------------- speed buttons

void TformFomenu::speedUjbizClick() { Radezidttnyilvntarts1Click(); }

void TformFomenu::SpeedButton1Click() { rzsadatokbelltsai1Click(); }

void TformFomenu::SpeedButton2Click() { Gondozsoknyilvntartsa1Click(); }

void TformFomenu::speedStatisztikaClick() { ltalnoslekrdezs1Click(); }

void TformFomenu::SpeedButton3Click() { Vrlistanyilvntarts1Click(); }
