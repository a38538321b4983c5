/*
 * Lets the user edit the title row's print switches, replacement titles and label options, driven
 * by three small tables that tie each control to its column. CardTitleScreen opens the card and
 * calls ClearInputs and then ShowTitle to load, and StoreTitle to save; the functions here move
 * values between the row and the controls without touching the database themselves. A stored
 * switch value that the controls cannot show is reported once on loading and kept on saving as
 * long as the user leaves that control alone. For that, ShowTitle records such check boxes in
 * m_labelKept and StoreTitle reads the record back.
 */
#include "shell/FrmSettei.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "records/ClsTTRTitle.h"
#include "screens/MduMainForms.h"
#include "screens/RedNote.h"
#include "widgets/TextInput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The option groups: their frame, buttons, their captions and the field they switch.
struct OptionGroup {
    // Captions hold Japanese text and are read with fromUtf8; names and fields are plain ASCII and
    // are read with fromLatin1.
    const char* frame;
    const char* name; // of the two buttons, with the index 0 and 1
    const char* off;
    const char* on;
    const char* field;
};
// The position here is the index into m_groups, so buildBody, ShowTitle and StoreTitle depend on
// this order.
const OptionGroup kGroups[] = {
    {"地目別の印刷物", "OptOptionPrint01", "印刷できるようにしない", "印刷できるようにする", "F_OPTION_PRINT01"},
    {"印刷物のタイトル変更（住宅地域の書式対象）", "OptOptionPrint02", "変更しない", "変更する", "F_OPTION_PRINT02"},
    {"[最寄り駅名]の要因項目のタイトル変更", "OptOptionPrint03", "変更しない", "変更する", "F_OPTION_PRINT03"},
};
// Parallel to m_titles: entries 0 and 1 belong to the second frame, entry 2 to the third.
const char* const kTitleFields[] = {"F_PRINT02_TITLE1", "F_PRINT02_TITLE2", "F_PRINT03_TITLE1"};
// The label switches of the criteria sheet: the field and its check box's caption.
struct LabelSwitch {
    const char* field;
    const char* caption;
};
// The position is the index shared by m_labels and m_labelKept.
const LabelSwitch kLabels[] = {{"F_PRINT04_SHAMEN", "[斜面の型]の１行目にラベルを印字しない"},
                               {"F_PRINT04_DOJO", "[土壌の良否]の１行目にラベルを印字しない"},
                               {"F_PRINT04_TAKUCHIKA", "[宅地化等の影響]の１行目にラベルを印字しない"}};

// The stored value of a switch when it is 0 or 1; for any other (a number, NULL, a text) -1, named
// in `unshown` by the switch's caption with what the value means where it is used.
qint32 switchOf(const ClsTTRTitle& title, const char* field, const QString& caption, QStringList& unshown)
{
    const StoredCell cell = title.Cell(QString::fromLatin1(field));
    const StoredValue::Reading<qint32> value = cell.Code();
    if (value.read())
        return *value.value;
    // The inner arguments fill the note's pattern: first what was found in place of a switch
    // value, then, in the quotes, the meaning it is treated as.
    unshown << cell.Unshown(caption, QStringLiteral("%1。「%2」として扱います")
                                         .arg(value.blank, cell.Column().codeMeaning(*value.value)));
    // Outside the button ids 0 and 1, so callers can tell it from either setting.
    return -1;
}

} // namespace

// The false hides the preview and print commands, which this screen does not handle.
FrmSettei::FrmSettei(QWidget* parent) : CardTitleScreen(QStringLiteral("FrmSettei"), QStringLiteral("設定"), false, parent)
{
    // The controls must exist before the card is loaded, because ClearInputs and ShowTitle use
    // their pointers unchecked.
    setBody(buildBody());
}

// Searches both switch tables. The replacement title columns are in neither, so F_PRINT02_TITLE1
// gives an empty string.
QString FrmSettei::CaptionOf(const QString& column)
{
    for (const OptionGroup& group : kGroups)
        if (column == QLatin1StringView(group.field))
            return QString::fromUtf8(group.frame);
    for (const LabelSwitch& label : kLabels)
        if (column == QLatin1StringView(label.field))
            return QString::fromUtf8(label.caption);
    return QString();
}

// Builds the four frames from top to bottom and fills m_groups, m_titles and m_labels on the way.
QWidget* FrmSettei::buildBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PicBody"));
    auto* page = new QVBoxLayout(body);
    page->setContentsMargins(12, 12, 12, 12);
    auto* outer = new QGroupBox(QStringLiteral("ｵﾌﾟｼｮﾝ書式設定"), body);
    outer->setObjectName(QStringLiteral("FraOption"));
    auto* frames = new QVBoxLayout(outer);
    frames->setSpacing(12);
    page->addWidget(outer);

    // Returns the grid alone; callers get the new frame back through the grid's parentWidget.
    const auto frame = [outer, frames](const QString& caption) {
        auto* box = new QGroupBox(caption, outer);
        frames->addWidget(box);
        return new QGridLayout(box);
    };
    // The two buttons take grid rows 0 and 1, so further controls of a frame start at row 2.
    const auto buttons = [this](int group, QGridLayout* grid, QWidget* parent) {
        const OptionGroup& def = kGroups[group];
        m_groups[group] = new QButtonGroup(this);
        const char* const captions[] = {def.off, def.on};
        for (int i = 0; i < 2; ++i) {
            auto* button = new QRadioButton(QString::fromUtf8(captions[i]), parent);
            button->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(def.name)).arg(i));
            // The button's id is the value stored in the column, which lets ShowTitle and
            // StoreTitle use it without conversion.
            m_groups[group]->addButton(button, i);
            grid->addWidget(button, i, 0, 1, 3);
        }
    };
    const auto titleBox = [this](int index, const QString& name, QWidget* parent) {
        auto* box = new TextInput(parent);
        box->setObjectName(name);
        // The limit comes from the column's own definition, so a typed title cannot outgrow its
        // field.
        box->setMaxBytes(ClsTTRTitle().FieldDBLength(QString::fromLatin1(kTitleFields[index])));
        box->setMinimumWidth(260);
        m_titles[index] = box;
        return box;
    };

    QGridLayout* grid = frame(QString::fromUtf8(kGroups[0].frame));
    QWidget* box = grid->parentWidget();
    buttons(0, grid, box);
    auto* note = new QLabel(QStringLiteral("『印刷出来るようにする』にした場合、『近隣地域登録』で対象地の地目を入力することが出来るようになります。"),
                            box);
    note->setWordWrap(true);
    note->setMinimumWidth(480);
    grid->addWidget(note, 2, 0, 1, 3);

    grid = frame(QString::fromUtf8(kGroups[1].frame));
    box = grid->parentWidget();
    buttons(1, grid, box);
    grid->addWidget(new QLabel(QStringLiteral("地域名"), box), 2, 0);
    grid->addWidget(titleBox(0, QStringLiteral("OptTextPrint02(0)"), box), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("例）墓　地"), box), 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("用途名"), box), 3, 0);
    grid->addWidget(titleBox(1, QStringLiteral("OptTextPrint02(1)"), box), 3, 1);
    // The empty column 3 takes the spare width, keeping the example text next to its box.
    grid->setColumnStretch(3, 1);

    grid = frame(QString::fromUtf8(kGroups[2].frame));
    box = grid->parentWidget();
    buttons(2, grid, box);
    grid->addWidget(titleBox(2, QStringLiteral("OptTextPrint03(0)"), box), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("例）バス停・ﾓﾉﾚｰﾙ"), box), 2, 2);
    grid->setColumnStretch(3, 1);

    grid = frame(QStringLiteral("個別格差認定基準表(様式第6号-24)"));
    box = grid->parentWidget();
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new QCheckBox(QString::fromUtf8(kLabels[i].caption), box);
        m_labels[i]->setObjectName(QStringLiteral("OptChkPrint04(%1)").arg(i));
        grid->addWidget(m_labels[i], i, 0);
        grid->addWidget(RedNote(QStringLiteral("(規定値)チェックなし"), box), i, 1);
    }
    grid->setColumnStretch(2, 1);

    // The region name goes on to the use name; no other input moves the focus.
    connect(m_titles[0], &TextInput::enterPressed, this, [this] {
        if (isVisible())
            MduMain::SetFocusSafe(this, m_titles[1]);
    });
    return body;
}

namespace {

// Turns both buttons off, the state for a stored value that neither stands for.
void checkNone(QButtonGroup* group)
{
    // An exclusive group ignores the unchecking of its checked button, so exclusivity is lifted
    // for the loop and restored afterwards.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

} // namespace

void FrmSettei::ClearInputs()
{
    // No button of group 1 on; groups 2 and 3 on "変更する"; nothing checked.
    checkNone(m_groups[0]);
    m_groups[1]->button(1)->setChecked(true);
    m_groups[2]->button(1)->setChecked(true);
    for (QCheckBox* check : m_labels)
        check->setChecked(false);
    // A flag left from an earlier load would make StoreTitle skip an unchecked box that should
    // store 0.
    m_labelKept = {};
    for (TextInput* text : m_titles)
        text->setText(QString());
}

// Notes on values that cannot be shown are gathered from all switches, so the user gets one
// message instead of several.
void FrmSettei::ShowTitle(const ClsTTRTitle& title)
{
    QStringList unshown;
    for (int group = 0; group < 3; ++group) {
        const qint32 value = switchOf(title, kGroups[group].field, QString::fromUtf8(kGroups[group].frame), unshown);
        // a value other than 0 and 1 shows no button, named, and is saved as stored
        if (value == 0 || value == 1)
            m_groups[group]->button(value)->setChecked(true);
        else
            checkNone(m_groups[group]);
    }
    // One loop serves titles and labels because both tables have three entries.
    for (int i = 0; i < 3; ++i) {
        m_titles[i]->setText(title.Cell(QString::fromLatin1(kTitleFields[i])).Text());
        const qint32 value = switchOf(title, kLabels[i].field, QString::fromUtf8(kLabels[i].caption), unshown);
        m_labels[i]->setChecked(value == 1);
        // On -1 the box looks clear although the column holds something else; the flag lets
        // StoreTitle tell this from a real 0.
        m_labelKept[i] = value == -1;
    }
    if (const QString note = UnshownNote(unshown); !note.isEmpty())
        MessageService::show(note, AppPaths::programName(), MessageIcon::Warning);
}

// Fills the row object; writing it to the database is left to SaveData, which may call this for an
// edit and again for an insert.
void FrmSettei::StoreTitle(ClsTTRTitle& title) const
{
    for (int group = 0; group < 3; ++group) {
        // With neither button on the stored value stays.
        const int checked = m_groups[group]->checkedId();
        if (checked == 0 || checked == 1)
            title.COLDATA(QString::fromLatin1(kGroups[group].field), Variant(qint32(checked)));
    }
    for (int i = 0; i < 3; ++i) {
        // Titles are stored whichever button is on, so a text survives switching its option to
        // 変更しない.
        title.COLDATA(QString::fromLatin1(kTitleFields[i]), Variant(m_titles[i]->text()));
        if (!m_labelKept[i] || m_labels[i]->isChecked())
            title.COLDATA(QString::fromLatin1(kLabels[i].field), Variant(qint32(m_labels[i]->isChecked() ? 1 : 0)));
    }
}
