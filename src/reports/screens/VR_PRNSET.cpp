/*
 * Builds a three-row dialog of number boxes, fills them from the stored print settings and writes
 * them back as it closes. The constructor does the layout and the reading, Disp() runs the modal
 * loop and done() does the writing, so no way of closing discards an edit. The row index 0 to 2
 * ties the keys, the captions and the boxes together, so the three lists must keep one order.
 */
#include "reports/screens/VR_PRNSET.h"

#include "platform/Conventions.h"
#include "reports/kit/MduPrint.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kSection = QStringLiteral("印刷設定");
const char16_t* const kKeys[] = {u"倍率", u"X座標", u"Y座標"};

double storedNumber(int index) { return MduPrint::PrintSetting(QString::fromUtf16(kKeys[index])); }

} // namespace

VR_PRNSET::VR_PRNSET(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VR_PRNSET"));
    setWindowTitle(QStringLiteral("印刷設定"));
    setFont(Conventions::ScreenFont(10));
    auto* grid = new QGridLayout(this);
    // each box with the unit it reads beside it, then what it does
    const struct {
        const char16_t* caption;
        const char16_t* does;
        const char16_t* note;
        NumberUnit held;
    } rows[] = {
        {u"印刷物の倍率", u"", u"(50%～400%)", NumberUnit::Percent},
        {u"X座標", u"移動", u"(ﾏｲﾅｽの場合は左へ移動、ﾌﾟﾗｽは右へ移動)", NumberUnit::Millimetre},
        {u"Ｙ座標", u"移動", u"(ﾏｲﾅｽの場合は上へ移動、ﾌﾟﾗｽは下へ移動)", NumberUnit::Millimetre},
    };
    for (int i = 0; i < 3; ++i) {
        m_boxes[i] = new NumberInput(rows[i].held, this);
        m_boxes[i]->setObjectName(QStringLiteral("imNumber1(%1)").arg(i));
        m_boxes[i]->setFixedWidth(70);
        m_boxes[i]->setAlignment(Qt::AlignRight);
        grid->addWidget(new QLabel(QString::fromUtf16(rows[i].caption), this), i, 0);
        grid->addWidget(m_boxes[i], i, 1);
        auto* unit = new QHBoxLayout;
        unit->setSpacing(0);
        unit->addWidget(m_boxes[i]->unitLabel(this));
        unit->addWidget(new QLabel(QString::fromUtf16(rows[i].does), this));
        unit->addStretch(1);
        grid->addLayout(unit, i, 2);
        grid->addWidget(new QLabel(QString::fromUtf16(rows[i].note), this), i, 3);
    }
    m_boxes[0]->setDecimals(0);
    m_boxes[0]->setRange(kZoomMin, kZoomMax);
    for (int i = 1; i < 3; ++i) {
        m_boxes[i]->setDecimals(1);
        m_boxes[i]->setRange(-kShiftLimit, kShiftLimit);
    }
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("Command1"));
    grid->addWidget(close, 3, 3, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    const double zoom = storedNumber(0);
    // A stored zoom outside 50 to 400, such as 0, is shown as 100, and closing the dialog then
    // stores that 100.
    m_boxes[0]->setValue(zoom < kZoomMin || zoom > kZoomMax ? 100.0 : zoom);
    m_boxes[1]->setValue(storedNumber(1));
    m_boxes[2]->setValue(storedNumber(2));
}

void VR_PRNSET::Disp() { exec(); }

// QDialog brings both accept() from the button and reject() from Esc or the title bar here, so
// this one override catches them all.
void VR_PRNSET::done(int result)
{
    for (int i = 0; i < 3; ++i) {
        const Variant value = m_boxes[i]->value();
        // An empty box is stored as an empty text, not as 0. QString::number writes a decimal
        // point whatever the locale.
        MduPrint::SetPrintIni(kSection, QString::fromUtf16(kKeys[i]), value.isNull() ? QString() : QString::number(value.toDouble()));
    }
    QDialog::done(result);
}
