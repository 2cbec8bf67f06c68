// The tone organizer in the bank grid panel: its menu of instrument categories, the list a
// category gives, and what choosing a tone from that list sends to the instrument.
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "app/BankSelection.h"
#include "app/GridPanel.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "params/names/ToneCategories.h"

using namespace patchora;
using test::RecordingOutput;

namespace {
namespace input = test::input;
using DataSet = std::pair<SysexAddress, ByteString>;

// Every preset tone is named after its place ("B3 N051"), so a list row's name tells which
// tone it shows.
std::string PlaceName(int bank, int number) {
  return "B" + std::to_string(bank) + " N" + QString::number(number).rightJustified(3, QLatin1Char('0')).toStdString();
}

struct Rig : test::FormRig {
  Rig() {
    watch = state.model.Observe([this](const Change& c) {
      if (c.kind == Change::Kind::Bytes && c.source == ChangeSource::Outside) stored.push_back(c.block);
    });
    state.link.requestBufferData = [this](BufferRequest kind, int index) { requests.push_back({kind, index}); };
    for (auto& part : state.model.image().Buffer.Parts) part = InitialPart();
    for (int bank = 1; bank < kToneBankCount; ++bank) {
      for (int n = 0; n < kBankSize; ++n) {
        ToneRecord& record = state.model.image().ToneBanks[std::size_t(bank)][std::size_t(n)];
        ByteString tone = InitialTone();
        SetName(tone, kToneNameOffset, PlaceName(bank, n));
        StoreToneData(record, tone);
      }
    }
  }
  // The tone bank grid as the main window shows it; the organizer's "ORG" button beside the
  // bank buttons.
  QPushButton* Org() {
    panel.resize(420, 600);
    panel.ShowGrid(GridKind::Tone);
    return panel.findChild<QPushButton*>(QStringLiteral("organizerButton"));
  }
  // Chooses the "Org" menu entry with this caption, in its group, from the "ORG" button.
  void ChooseCategory(const QString& entry) {
    QString group;
    for (const ToneCategory& category : ToneCategories())
      if (QString::fromUtf8(category.entry.data(), qsizetype(category.entry.size())) == entry)
        group = QString::fromUtf8(category.group.data(), qsizetype(category.group.size()));
    QVERIFY2(!group.isEmpty(), "no such menu entry");
    QVERIFY(input::ClickAndChoose(Org(), {group, entry}));
  }
  std::vector<BlockRef> stored;
  Subscription watch;
  std::vector<std::pair<BufferRequest, int>> requests;
  GridPanel panel{state};
};

}  // namespace

class ToneOrganizerTest : public QObject {
  Q_OBJECT
 private slots:
  void menuHasTheGroupsInOrder() {
    Rig rig;
    QStringList groups;
    for (const auto& [text, enabled] : input::PopupEntries(rig.Org(), Qt::LeftButton))
      if (enabled) groups << text;
    QCOMPARE(groups, (QStringList{"PIANOS", "KEYS and ORGANS", "GUITAR", "BASS", "ORCHESTRAL", "BRASS", "SYNTH",
                                  "VOCAL and PADS", "ETHNIC", "RYTHM and SFX"}));
  }

  void categoryListsItsPresetTones_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("one bank") << "Accordion" << QStringList{"306", "307", "309"}
                              << QStringList{"B3 N049     ", "B3 N050     ", "B3 N052     "};
    // Bells spans banks 2-4: 169 is the 41st tone of bank 2, 459 the 75th of bank 4.
    QTest::newRow("several banks") << "Bells"
                                   << QStringList{"169", "170", "171", "172", "282", "283", "289", "290", "291", "440",
                                                  "441", "459"}
                                   << QStringList{"B2 N040     ", "B2 N041     ", "B2 N042     ", "B2 N043     ",
                                                  "B3 N025     ", "B3 N026     ", "B3 N032     ", "B3 N033     ",
                                                  "B3 N034     ", "B4 N055     ", "B4 N056     ", "B4 N074     "};
    QTest::newRow("first tones") << "Acoustic Piano"
                                 << QStringList{"001", "002", "003", "004", "005", "257", "258", "259", "260", "261",
                                                "262", "263", "264", "265"}
                                 << QStringList{"B1 N000     ", "B1 N001     ", "B1 N002     ", "B1 N003     ", "B1 N004     ",
                                                "B3 N000     ", "B3 N001     ", "B3 N002     ", "B3 N003     ", "B3 N004     ",
                                                "B3 N005     ", "B3 N006     ", "B3 N007     ", "B3 N008     "};
  }
  void categoryListsItsPresetTones() {
    QFETCH(QString, entry);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, names);
    Rig rig;
    rig.ChooseCategory(entry);
    QCOMPARE(rig.panel.shownGrid(), GridKind::Organizer);
    BankGridModel* list = rig.panel.model(GridKind::Organizer);
    QStringList shownNumbers, shownNames;
    for (int row = 0; row < list->rowCount(); ++row) {
      shownNumbers << list->index(row, BankGridModel::kNumberColumn).data().toString();
      shownNames << list->index(row, BankGridModel::kNameColumn).data().toString();
    }
    QCOMPARE(shownNumbers, numbers);
    QCOMPARE(shownNames, names);
    QVERIFY(rig.out.sysex.empty());  // showing a list sends nothing
  }

  void choosingATonePlaysItOnTheCurrentPart() {
    Rig rig;
    rig.state.model.image().Current.CurrentPart = 2;
    rig.ChooseCategory(QStringLiteral("Harmonica"));
    BankGridView* list = rig.panel.view(GridKind::Organizer);
    QVERIFY(input::ClickCellAfterWheel(list, list->model()->index(0, BankGridModel::kNameColumn)));

    // Preset tone 308 is tone 51 (33h) of preset bank 3: group 2, bank 0 within the group.
    const std::vector<DataSet> expected{{{0x01, 0x00, 0x12, 0x00}, {0x02}}, {{0x01, 0x00, 0x12, 0x01}, {0x00, 0x33}}};
    QCOMPARE(rig.out.DataSets(), expected);
    const Instrument& inst = rig.state.model.image();
    QCOMPARE(inst.Buffer.PartTones[2], inst.ToneBanks[3][51].Data);
    QCOMPARE(inst.Buffer.PartToneNames[2], std::string("B3 N051     "));
    QCOMPARE(inst.Current.CurrentToneBank, 3);
    QCOMPARE(inst.Current.CurrentToneNumber, 51);
    QCOMPARE(rig.stored.size(), std::size_t{1});
    QCOMPARE(rig.requests, (std::vector<std::pair<BufferRequest, int>>{{BufferRequest::PartTone, 2}}));

    // A tone bank button leaves the organizer list for that bank's tones.
    input::Click(rig.panel.bankButtons(GridKind::Tone)[1]);
    QCOMPARE(rig.panel.shownGrid(), GridKind::Tone);
  }
};

QTEST_MAIN(ToneOrganizerTest)
#include "ToneOrganizerTest.moc"
