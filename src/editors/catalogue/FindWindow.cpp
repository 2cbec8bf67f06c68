/*
 * Builds the Find window: it opens the catalogue (a file in the data folder, or an in-memory one
 * when there is no data folder) and runs a CatalogueIndexer that watches the data folder and the
 * library folders. Refresh fills the results model from the catalogue according to the current
 * view (search results, favourites, duplicate groups or sounds similar to a chosen one). The table
 * shows that model through a sort proxy, and Current maps the table's current row back to a copy
 * of its entry. Every command acts on that copy. Commands that paste into a library or write to a
 * user location go through the m_destinations callbacks and are disabled while those callbacks are
 * empty.
 */
#include "editors/catalogue/FindWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/EditorMenus.h"
#include "app/EditorRegistry.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "catalogue/SoundToBuffer.h"
#include "files/LibraryFolders.h"
#include "editors/catalogue/CatalogueIndexer.h"
#include "editors/catalogue/CatalogueResultsModel.h"
#include "editors/compare/CompareWindow.h"

namespace patchora {

namespace {

// kResultLimit caps the rows a text search returns; kSimilarCount is how many nearest sounds a
// Similar view lists.
constexpr int kResultLimit = 5000;
constexpr int kSimilarCount = 25;

std::filesystem::path PathOf(const QString& text) { return std::filesystem::path(text.toStdString()); }

// The view buttons are checkable, and the constructor puts them in one exclusive group. The
// accessible name repeats the text.
QToolButton* ViewButton(const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setAccessibleName(text);
  button->setCheckable(true);
  button->setAutoRaise(true);
  return button;
}

// Describes where SendToBuffer put a sound. Part and drum-kit numbers are stored from 0 and shown
// from 1, so CurrentPart 0 reads "the tone of part 1". MFX and arpeggio kinds get an empty string.
QString PlaceText(SoundKind kind, const Selections& current) {
  switch (kind) {
    case SoundKind::Tone: return QStringLiteral("the tone of part %1").arg(current.CurrentPart + 1);
    case SoundKind::Performance: return QStringLiteral("the buffer's performance");
    case SoundKind::DrumKit: return QStringLiteral("drum kit %1").arg(current.CurrentDrumKit + 1);
    case SoundKind::Mfx:
    case SoundKind::Arpeggio: break;
  }
  return {};
}

}  // namespace

FindWindow::FindWindow(AppState& state, MainWindow* main, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_main(main),
      m_search(new QLineEdit(this)),
      m_kind(new QComboBox(this)),
      m_tagFilter(new QLineEdit(this)),
      m_resultsButton(ViewButton(QStringLiteral("Results"), this)),
      m_favouritesButton(ViewButton(QStringLiteral("Favourites"), this)),
      m_duplicatesButton(ViewButton(QStringLiteral("Duplicates"), this)),
      m_table(new QTableView(this)),
      m_model(new CatalogueResultsModel(this)),
      m_proxy(new QSortFilterProxyModel(this)),
      m_send(new QPushButton(QStringLiteral("Send to Buffer"), this)),
      m_similar(new QPushButton(QStringLiteral("Find Similar"), this)),
      m_favourite(new QPushButton(QStringLiteral("Favourite"), this)),
      m_tags(new QLineEdit(this)),
      m_addTags(new QPushButton(QStringLiteral("Add Tags"), this)),
      m_removeTags(new QPushButton(QStringLiteral("Remove Tags"), this)),
      m_compare(new QPushButton(QStringLiteral("Compare"), this)),
      m_paste(new QPushButton(QStringLiteral("Paste into Library"), this)),
      m_write(new QPushButton(QStringLiteral("Write to User Location..."), this)),
      m_addFolder(new QPushButton(QStringLiteral("Add Folder..."), this)),
      m_status(new QLabel(this)),
      m_progress(new QProgressBar(this)) {
  // The catalogue is opened before the indexer is built, and Refresh runs before indexing starts,
  // so the window shows what the catalogue already holds while the files are being read again.
  setWindowTitle(QStringLiteral("Find"));
  const auto dataFolder = PathOf(m_state.dataFolder);
  const auto file = dataFolder / std::string(kCatalogueFileName);
  std::string notice;
  // Without a data folder (a window built on its own) nothing is indexed or kept.
  m_catalogue = m_state.dataFolder.isEmpty() ? Catalogue::OpenInMemory() : Catalogue::Open(file, &notice);
  // Any notice from opening the catalogue is kept and put in front of every later status text by
  // Refresh.
  m_notice = QString::fromStdString(notice);
  m_indexer = new CatalogueIndexer(file, dataFolder, this);

  m_search->setObjectName(QStringLiteral("findText"));
  m_search->setAccessibleName(QStringLiteral("Search"));
  m_search->setPlaceholderText(QStringLiteral("name, category, file or tag"));
  m_search->setClearButtonEnabled(true);
  m_kind->setObjectName(QStringLiteral("findKind"));
  m_kind->setAccessibleName(QStringLiteral("Kind"));
  // The item data -1 means "no kind filter"; Refresh only sets a kind for values of 0 and above.
  m_kind->addItem(QStringLiteral("All kinds"), -1);
  m_kind->addItem(QStringLiteral("Tones"), static_cast<int>(SoundKind::Tone));
  m_kind->addItem(QStringLiteral("Performances"), static_cast<int>(SoundKind::Performance));
  m_kind->addItem(QStringLiteral("Drum Kits"), static_cast<int>(SoundKind::DrumKit));
  m_kind->addItem(QStringLiteral("MFX Sets"), static_cast<int>(SoundKind::Mfx));
  m_kind->addItem(QStringLiteral("Arpeggio Sets"), static_cast<int>(SoundKind::Arpeggio));
  m_tagFilter->setObjectName(QStringLiteral("findTag"));
  m_tagFilter->setAccessibleName(QStringLiteral("Tag"));
  m_tagFilter->setPlaceholderText(QStringLiteral("tag"));
  m_tagFilter->setMaximumWidth(120);

  auto* top = new QHBoxLayout;
  top->addWidget(m_search, 1);
  top->addWidget(m_kind);
  top->addWidget(m_tagFilter);
  auto* views = new QHBoxLayout;
  // The group makes the three view buttons exclusive. The Similar view has no button, so
  // ShowSimilar has to clear them by hand.
  auto* group = new QButtonGroup(this);
  for (QAbstractButton* b : {m_resultsButton, m_favouritesButton, m_duplicatesButton}) {
    group->addButton(b);
    views->addWidget(b);
  }
  m_resultsButton->setChecked(true);
  views->addStretch(1);

  m_proxy->setSourceModel(m_model);
  // The proxy sorts by the model's kSortRole values, not by the shown text, so favourites, places,
  // distances and dates sort by value.
  m_proxy->setSortRole(CatalogueResultsModel::kSortRole);
  m_table->setObjectName(QStringLiteral("findResults"));
  m_table->setAccessibleName(QStringLiteral("Found sounds"));
  m_table->setModel(m_proxy);
  m_table->setSortingEnabled(true);
  m_table->sortByColumn(CatalogueResultsModel::kName, Qt::AscendingOrder);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setContextMenuPolicy(Qt::CustomContextMenu);
  m_table->verticalHeader()->hide();
  m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->setColumnWidth(CatalogueResultsModel::kFavourite, 28);
  const int charWidth = fontMetrics().averageCharWidth();
  // Widths are given in average characters, so they scale with the font. The last column (Added)
  // stretches to fill the rest.
  for (const auto& [column, chars] : {std::pair{CatalogueResultsModel::kName, 16}, {CatalogueResultsModel::kKind, 12},
                                      {CatalogueResultsModel::kCategory, 15}, {CatalogueResultsModel::kTags, 14},
                                      {CatalogueResultsModel::kFile, 14}, {CatalogueResultsModel::kPlace, 14},
                                      {CatalogueResultsModel::kMeasure, 9}})
    m_table->setColumnWidth(column, charWidth * chars);

  m_tags->setObjectName(QStringLiteral("tagsToAdd"));
  m_tags->setAccessibleName(QStringLiteral("Tags to add"));
  m_tags->setPlaceholderText(QStringLiteral("tags, separated by commas"));
  // The result's commands on one row, its tags and the folders on the next.
  auto* actions = new QHBoxLayout;
  for (QPushButton* b : {m_send, m_compare, m_paste, m_write, m_similar, m_favourite}) actions->addWidget(b);
  actions->addStretch(1);
  m_compare->setToolTip(QStringLiteral("Compare the edit buffer's sound with the chosen one"));
  // Compare needs the main window, so the button is hidden when there is none.
  m_compare->setVisible(m_main != nullptr);
  // The button takes the library the library window shows; the result's right-click menu
  // offers every library of the window and a new one.
  m_paste->setToolTip(QStringLiteral("Add the chosen tone or performance to the library the library window shows"));
  m_write->setToolTip(QStringLiteral("Store the chosen sound in a user location of the instrument"));
  auto* tagRow = new QHBoxLayout;
  tagRow->addWidget(m_tags, 1);
  tagRow->addWidget(m_addTags);
  tagRow->addWidget(m_removeTags);
  tagRow->addWidget(m_addFolder);
  m_addFolder->setToolTip(QStringLiteral("Index the sounds of another folder too"));

  m_status->setObjectName(QStringLiteral("findStatus"));
  m_progress->setObjectName(QStringLiteral("findProgress"));
  m_progress->setAccessibleName(QStringLiteral("Indexing"));
  m_progress->setMaximumWidth(200);
  m_progress->hide();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_status, 1);
  bottom->addWidget(m_progress);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(views);
  layout->addWidget(m_table, 1);
  layout->addLayout(actions);
  layout->addLayout(tagRow);
  layout->addLayout(bottom);

  // Typing a search always switches back to the Results view. Changing the kind or tag filter
  // refreshes whatever view is current.
  connect(m_search, &QLineEdit::textChanged, this, [this] { SetView(View::Results); });
  connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(m_tagFilter, &QLineEdit::textChanged, this, [this] { Refresh(); });
  connect(m_resultsButton, &QAbstractButton::clicked, this, [this] { SetView(View::Results); });
  connect(m_favouritesButton, &QAbstractButton::clicked, this, [this] { SetView(View::Favourites); });
  connect(m_duplicatesButton, &QAbstractButton::clicked, this, [this] { SetView(View::Duplicates); });
  connect(m_send, &QPushButton::clicked, this, &FindWindow::SendToBuffer);
  connect(m_similar, &QPushButton::clicked, this, &FindWindow::FindSimilar);
  connect(m_favourite, &QPushButton::clicked, this, &FindWindow::ToggleFavourite);
  connect(m_addTags, &QPushButton::clicked, this, &FindWindow::AddTags);
  connect(m_tags, &QLineEdit::returnPressed, this, &FindWindow::AddTags);
  connect(m_removeTags, &QPushButton::clicked, this, &FindWindow::RemoveTags);
  connect(m_compare, &QPushButton::clicked, this, &FindWindow::OpenInCompare);
  connect(m_paste, &QPushButton::clicked, this, &FindWindow::PasteIntoShownLibrary);
  connect(m_write, &QPushButton::clicked, this, &FindWindow::WriteToUserLocation);
  // Enables or greys out the commands each time the current row changes.
  connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
  connect(m_addFolder, &QPushButton::clicked, this, &FindWindow::AddFolder);
  connect(m_table, &QTableView::doubleClicked, this, &FindWindow::SendToBuffer);
  connect(m_table, &QWidget::customContextMenuRequested, this, &FindWindow::ShowContextMenu);

  // The bar shows only while files remain. The range is at least 0..1, because a 0..0 range would
  // turn the bar into a busy indicator. The status counts the file now being read, so done 0 of 12
  // reads "Indexing 1 of 12 files...".
  connect(m_indexer, &CatalogueIndexer::progress, this, [this](int done, int total) {
    m_progress->setVisible(total > 0 && done < total);
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
    if (total > 0 && done < total) SetStatus(QStringLiteral("Indexing %1 of %2 files...").arg(done + 1).arg(total));
  });
  // After each run the folder list is read again and watched, then the window and any listeners of
  // indexed() learn that the catalogue changed.
  connect(m_indexer, &CatalogueIndexer::finished, this, [this] {
    m_progress->hide();
    WatchFolders();
    // A view of similar sounds stays as it is; the others show what the files hold now.
    if (m_view != View::Similar) Refresh();
    emit indexed();
  });
  Refresh();
  // Without a data folder the in-memory catalogue stays as built: nothing is watched or indexed.
  if (m_state.dataFolder.isEmpty()) return;
  WatchFolders();
  m_indexer->Start();
}

// Reads the library folders again and starts a new index run; does nothing without a data folder.
void FindWindow::FoldersChanged() {
  if (m_state.dataFolder.isEmpty()) return;
  WatchFolders();
  m_indexer->Start();
}

// The data folder is watched first, followed by every folder ReadLibraryFolders lists for it.
void FindWindow::WatchFolders() {
  if (m_state.dataFolder.isEmpty()) return;
  // The data folder (where the library folders' setting lives) and the library folders.
  const auto dataFolder = PathOf(m_state.dataFolder);
  std::vector<std::filesystem::path> watched{dataFolder};
  for (const auto& folder : ReadLibraryFolders(dataFolder)) watched.push_back(folder);
  m_indexer->Watch(watched);
}

FindWindow::~FindWindow() = default;

// Selecting the old search text lets the next keystroke replace it.
void FindWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_search->setFocus();
  m_search->selectAll();
}

QSize FindWindow::sizeHint() const {
  // Room for the name, kind, category, tags, file and place of a sound side by side.
  return {fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 28};
}

// When the text is already the same, SetView is called directly to show and refresh the Results
// view. Otherwise the new text reaches SetView through the textChanged connection.
void FindWindow::Search(const QString& text) {
  if (m_search->text() == text) SetView(View::Results);
  else m_search->setText(text);
}

QString FindWindow::statusText() const { return m_status->text(); }

int FindWindow::shownCount() const { return m_model->rowCount(); }

void FindWindow::SetStatus(const QString& text) { m_status->setText(text); }

// Checks the button that matches the view, with the Results button for any other view, then reads
// the results again.
void FindWindow::SetView(View view) {
  m_view = view;
  QAbstractButton* button = view == View::Favourites   ? m_favouritesButton
                            : view == View::Duplicates ? m_duplicatesButton
                                                       : m_resultsButton;
  button->setChecked(true);
  Refresh();
}

void FindWindow::Refresh() {
  // The chosen sound stays chosen when the results are read again (after an index run, a tag
  // or a favourite mark).
  const auto chosen = Current();
  try {
    using Measure = CatalogueResultsModel::Measure;
    QString what;
    // Each duplicate group gets a number starting at 1. Groups of 3 and 2 sounds give rows
    // numbered 1,1,1,2,2. Sorting by the measure column keeps each group together.
    if (m_view == View::Duplicates) {
      std::vector<CatalogueEntry> rows;
      std::vector<int> groups;
      int group = 0;
      for (auto& g : m_catalogue->Duplicates()) {
        ++group;
        for (auto& e : g) {
          rows.push_back(std::move(e));
          groups.push_back(group);
        }
      }
      m_model->SetEntries(std::move(rows), Measure::Group, std::move(groups));
      what = QStringLiteral("%1 sounds in %2 groups of duplicates").arg(m_model->rowCount()).arg(group);
      m_table->sortByColumn(CatalogueResultsModel::kMeasure, Qt::AscendingOrder);
    } else if (m_view == View::Similar && m_similarTo == 0) {
      m_model->SetEntries(m_catalogue->SimilarTo(m_similarKind, m_similarBytes, kSimilarCount), Measure::Distance);
      what = QStringLiteral("The %1 sounds nearest to the edit buffer's %2 %3")
                 .arg(m_model->rowCount())
                 .arg(QString::fromUtf8(SoundKindName(m_similarKind).data(), static_cast<qsizetype>(SoundKindName(m_similarKind).size())).toLower(),
                      QString::fromStdString(SoundName(m_similarKind, m_similarBytes)));
      m_table->sortByColumn(CatalogueResultsModel::kMeasure, Qt::AscendingOrder);
    } else if (m_view == View::Similar) {
      // If the entry can no longer be read, the status leaves the name blank instead of failing.
      const auto self = m_catalogue->Entry(m_similarTo);
      m_model->SetEntries(m_catalogue->Similar(m_similarTo, kSimilarCount), Measure::Distance);
      what = QStringLiteral("The %1 sounds nearest to %2").arg(m_model->rowCount()).arg(self ? QString::fromStdString(self->name) : QString());
      m_table->sortByColumn(CatalogueResultsModel::kMeasure, Qt::AscendingOrder);
    } else {
      // Search text and tag are trimmed, the kind is left unset for "All kinds", and the
      // Favourites view adds the favourites-only flag. The status then reads "N of M sounds",
      // where M is the catalogue's whole entry count.
      CatalogueQuery query;
      query.text = m_search->text().trimmed().toStdString();
      const int kind = m_kind->currentData().toInt();
      if (kind >= 0) query.kind = static_cast<SoundKind>(kind);
      query.tag = m_tagFilter->text().trimmed().toStdString();
      query.favouritesOnly = m_view == View::Favourites;
      query.limit = kResultLimit;
      m_model->SetEntries(m_catalogue->Find(query), Measure::None);
      what = QStringLiteral("%1 of %2 sounds").arg(m_model->rowCount()).arg(m_catalogue->EntryCount());
      if (m_view == View::Favourites) what += QStringLiteral(" (favourites)");
    }
    // The measure column is shown only in the Duplicates and Similar views.
    m_table->setColumnHidden(CatalogueResultsModel::kMeasure, m_model->measure() == Measure::None);
    // Searches the model by id and maps the match through the proxy, because the table's rows are
    // in the proxy's sorted order.
    if (chosen)
      for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->EntryAt(row)->id == chosen->id) {
          const QModelIndex at = m_proxy->mapFromSource(m_model->index(row, CatalogueResultsModel::kName));
          m_table->setCurrentIndex(at);
          m_table->scrollTo(at);
          break;
        }
    SetStatus(m_notice.isEmpty() ? what : m_notice + QStringLiteral(" ") + what);
    UpdateActions();
  } catch (const std::exception& e) {
    SetStatus(QStringLiteral("The catalogue is busy: ") + QString::fromUtf8(e.what()));
  }
}

// Returns a copy of the entry under the table's current row, mapped from proxy to model order, or
// nothing when no row is current.
std::optional<CatalogueEntry> FindWindow::Current() const {
  const QModelIndex index = m_table->currentIndex();
  if (!index.isValid()) return std::nullopt;
  const CatalogueEntry* e = m_model->EntryAt(m_proxy->mapToSource(index).row());
  if (e == nullptr) return std::nullopt;
  return *e;
}

void FindWindow::SendToBuffer() {
  const auto entry = Current();
  if (!entry) return SetStatus(QStringLiteral("Choose a sound first."));
  // The bytes are read from the catalogue by id, not from the file, so they are the sound as it
  // was indexed.
  const ByteString bytes = m_catalogue->SoundBytes(entry->id);
  if (!SendSoundToBuffer(m_state.model, entry->kind, bytes, entry->name, this))
    return SetStatus(QStringLiteral("%1 could not be sent.").arg(QString::fromStdString(entry->name)));
  // The place text is read from the current selections after the send, so it names the part or kit
  // that now holds the sound.
  SetStatus(QStringLiteral("%1 is now %2 in the edit buffer.")
                .arg(QString::fromStdString(entry->name), PlaceText(entry->kind, m_state.image().Current)));
}

void FindWindow::FindSimilar() {
  const auto entry = Current();
  if (!entry) return SetStatus(QStringLiteral("Choose a sound first."));
  m_similarTo = entry->id;
  ShowSimilar();
}

// Stores the buffer's bytes and kind, so any later Refresh in this view measures against the same
// sound.
void FindWindow::SimilarToBuffer(SoundKind kind) {
  ByteString bytes = BufferSoundBytes(m_state.image(), kind);
  if (bytes.empty()) return SetStatus(QStringLiteral("The edit buffer holds no whole sound of that kind."));
  m_similarTo = 0;
  m_similarKind = kind;
  m_similarBytes = std::move(bytes);
  ShowSimilar();
}

// An exclusive button group does not let its checked button be unchecked, so exclusivity is
// switched off around each uncheck.
void FindWindow::ShowSimilar() {
  m_view = View::Similar;
  for (QAbstractButton* b : {m_resultsButton, m_favouritesButton, m_duplicatesButton}) {
    b->group()->setExclusive(false);
    b->setChecked(false);
    b->group()->setExclusive(true);
  }
  Refresh();
}

void FindWindow::ToggleFavourite() {
  const auto entry = Current();
  if (!entry) return SetStatus(QStringLiteral("Choose a sound first."));
  try {
    // Writes the opposite of the copy's flag. Refresh then shows the new mark and keeps the row
    // chosen.
    m_catalogue->SetFavourite(entry->id, !entry->favourite);
  } catch (const std::exception& e) {
    return SetStatus(QStringLiteral("The catalogue is busy: ") + QString::fromUtf8(e.what()));
  }
  Refresh();
}

void FindWindow::AddTags() {
  const auto entry = Current();
  if (!entry) return SetStatus(QStringLiteral("Choose a sound first."));
  std::vector<std::string> tags;
  // Splits on commas and drops empty or blank pieces, so "pad, , warm " gives "pad" and "warm".
  for (const QString& tag : m_tags->text().split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!tag.trimmed().isEmpty()) tags.push_back(tag.trimmed().toStdString());
  if (tags.empty()) return SetStatus(QStringLiteral("Type the tags to add first."));
  try {
    // A false return is reported as the tag rule: at most 64 characters and no comma.
    if (!m_catalogue->AddTags(entry->id, tags))
      return SetStatus(QStringLiteral("A tag may hold up to 64 characters and no comma."));
  } catch (const std::exception& e) {
    return SetStatus(QStringLiteral("The catalogue is busy: ") + QString::fromUtf8(e.what()));
  }
  // The field is cleared only when the tags were stored, so a rejected entry can be edited and
  // tried again.
  m_tags->clear();
  Refresh();
}

void FindWindow::RemoveTags() {
  const auto entry = Current();
  if (!entry) return SetStatus(QStringLiteral("Choose a sound first."));
  QStringList typed;
  for (const QString& tag : m_tags->text().split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!tag.trimmed().isEmpty()) typed << tag.trimmed();
  if (typed.isEmpty()) return SetStatus(QStringLiteral("Type the tags to remove first."));
  // Counts the typed tags that RemoveTag reports as removed. When none were removed, the field
  // keeps the typed text.
  int removed = 0;
  try {
    for (const QString& tag : typed) removed += m_catalogue->RemoveTag(entry->id, tag.toStdString()) ? 1 : 0;
  } catch (const std::exception& e) {
    return SetStatus(QStringLiteral("The catalogue is busy: ") + QString::fromUtf8(e.what()));
  }
  if (removed == 0) return SetStatus(QStringLiteral("%1 has no such tag.").arg(QString::fromStdString(entry->name)));
  m_tags->clear();
  Refresh();
}

void FindWindow::OpenInCompare() {
  const auto entry = Current();
  if (!entry) return SetStatus(QStringLiteral("Choose a sound first."));
  // Without a main window there is nothing to compare in, so nothing happens.
  if (m_main == nullptr) return;
  CompareWithEntry(*m_main, m_catalogue->SoundBytes(entry->id), QString::fromStdString(entry->name));
}

namespace {

// Only tones and performances can go into a library. Drum kits also have a place in the buffer,
// while MFX and arpeggio sets have neither.
bool HasLibrary(SoundKind kind) { return kind == SoundKind::Tone || kind == SoundKind::Performance; }
bool HasBufferPlace(SoundKind kind) {
  return kind == SoundKind::Tone || kind == SoundKind::Performance || kind == SoundKind::DrumKit;
}

}  // namespace

// Favourite, Find Similar and the tag buttons stay enabled at all times.
void FindWindow::UpdateActions() {
  const auto entry = Current();
  // Without a chosen result each command says so; a kind without a place is greyed out.
  const SoundKind kind = entry ? entry->kind : SoundKind::Tone;
  m_send->setEnabled(HasBufferPlace(kind));
  m_compare->setEnabled(HasBufferPlace(kind));
  m_write->setEnabled(HasBufferPlace(kind) && m_destinations.writeToUserLocation != nullptr);
  m_paste->setEnabled(HasLibrary(kind) && m_destinations.pasteIntoLibrary != nullptr);
}

// Lists one checkable action per library offered for the sound's kind, with the library now shown
// checked, followed by "New Library", which passes row -1. The menu stays empty when there is no
// suitable sound or no paste callback.
void FindWindow::FillLibraryMenu(QMenu* menu) {
  menu->clear();
  const auto entry = Current();
  if (!entry || !HasLibrary(entry->kind) || !m_destinations.pasteIntoLibrary) return;
  if (m_destinations.libraries)
    for (const LibraryChoice& library : m_destinations.libraries(entry->kind)) {
      QAction* action = menu->addAction(library.name, this, [this, row = library.row] { PasteIntoLibrary(row); });
      action->setCheckable(true);
      action->setChecked(library.current);
    }
  menu->addSeparator();
  menu->addAction(QStringLiteral("New Library"), this, [this] { PasteIntoLibrary(-1); });
}

// Takes the row of the library marked current, the last one if several are marked. Without one it
// pastes into a new library (row -1).
void FindWindow::PasteIntoShownLibrary() {
  const auto entry = Current();
  int row = -1;  // no library listed: a new one
  if (entry && HasLibrary(entry->kind) && m_destinations.libraries)
    for (const LibraryChoice& library : m_destinations.libraries(entry->kind))
      if (library.current) row = library.row;
  PasteIntoLibrary(row);
}

void FindWindow::PasteIntoLibrary(int row) {
  const auto entry = Current();
  if (!entry) return SetStatus(QStringLiteral("Choose a sound first."));
  if (!HasLibrary(entry->kind) || !m_destinations.pasteIntoLibrary)
    return SetStatus(QStringLiteral("Only tones and performances go into a library."));
  // An empty answer from the callback means the paste failed; any other text is shown as it is.
  const QString said = m_destinations.pasteIntoLibrary(entry->kind, row, m_catalogue->SoundBytes(entry->id));
  SetStatus(said.isEmpty() ? QStringLiteral("%1 could not be pasted.").arg(QString::fromStdString(entry->name)) : said);
}

void FindWindow::WriteToUserLocation() {
  const auto entry = Current();
  if (!entry) return SetStatus(QStringLiteral("Choose a sound first."));
  if (!HasBufferPlace(entry->kind) || !m_destinations.writeToUserLocation)
    return SetStatus(QStringLiteral("Only tones, performances and drum kits go into a user location."));
  // Any message about the write comes from the callback, not from this window.
  m_destinations.writeToUserLocation(entry->kind, m_catalogue->SoundBytes(entry->id), QString::fromStdString(entry->name));
}

void FindWindow::AddFolder() {
  if (m_state.dataFolder.isEmpty()) return SetStatus(QStringLiteral("There is no data folder to keep the catalogue in."));
  // When the callback is set, input delivery is switched off while the modal folder dialog is open
  // and switched on again after it closes.
  if (m_state.files.setInputDelivery) m_state.files.setInputDelivery(false);
  const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Add a Folder to the Catalogue"));
  if (m_state.files.setInputDelivery) m_state.files.setInputDelivery(true);
  if (folder.isEmpty()) return;
  // A false return means the folder is already listed. On success the new folder is watched and a
  // fresh index run starts.
  if (!AddLibraryFolder(PathOf(m_state.dataFolder), PathOf(folder)))
    return SetStatus(QStringLiteral("%1 is indexed already.").arg(folder));
  WatchFolders();
  m_indexer->Start();
}

// The clicked row becomes current first, so Current and every command in the menu refer to it. A
// click outside any row shows no menu.
void FindWindow::ShowContextMenu(const QPoint& at) {
  const QModelIndex index = m_table->indexAt(at);
  if (!index.isValid()) return;
  m_table->setCurrentIndex(index);
  const auto entry = Current();
  QMenu menu(this);
  const bool inBuffer = entry && HasBufferPlace(entry->kind);
  menu.addAction(QStringLiteral("Send to Buffer"), this, &FindWindow::SendToBuffer)->setEnabled(inBuffer);
  if (m_main != nullptr)
    menu.addAction(QStringLiteral("Open in Compare"), this, &FindWindow::OpenInCompare)->setEnabled(inBuffer);
  QMenu* libraries = menu.addMenu(QStringLiteral("Paste into Library"));
  libraries->setEnabled(entry && HasLibrary(entry->kind) && m_destinations.pasteIntoLibrary != nullptr);
  FillLibraryMenu(libraries);
  menu.addAction(QStringLiteral("Write to User Location..."), this, &FindWindow::WriteToUserLocation)
      ->setEnabled(inBuffer && m_destinations.writeToUserLocation != nullptr);
  menu.addAction(QStringLiteral("Find Similar"), this, &FindWindow::FindSimilar);
  // The entry's current mark decides the label, so the same command reads as marking or unmarking.
  menu.addAction(entry && entry->favourite ? QStringLiteral("Not a Favourite") : QStringLiteral("Favourite"), this,
                 &FindWindow::ToggleFavourite);
  // The click position is in viewport coordinates, so it is mapped from the viewport to screen
  // coordinates.
  menu.exec(m_table->viewport()->mapToGlobal(at));
}

QWidget* MakeFindWindow(EditorContext& context) { return new FindWindow(context.state, &context.main); }

// The command shows the Find window first, then asks the built window to list the sounds similar
// to the buffer's sound of `kind`. `main` is captured by reference, so it must outlive the menu
// item.
MenuItem FindSimilarMenuItem(MainWindow& main, SoundKind kind) {
  return {.text = QStringLiteral("Find &Similar"),
          .command = IfAvailable(main, kFindWindow,
                                 [&main, kind] {
                                   main.ShowFind(QString());
                                   if (auto* w = qobject_cast<FindWindow*>(main.builtEditorWindow(kFindWindow)))
                                     w->SimilarToBuffer(kind);
                                 }),
          .name = QStringLiteral("findSimilarAction")};
}

}  // namespace patchora
