// Pictures of the pickers as the user sees them, written to /tmp/valmora-pickers for a look.
#include "foundation/MduValmora.h"
#include "screens/FrmKenShiFd.h"
#include "screens/FrmSpreadCursor.h"
#include "screens/FrmTreeChildList.h"

#include "platform/AppPaths.h"

#include "TempDir.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Entries are numbered from 1, and an index other than 1 or 2 gets the third entry's text.
class ThreeEntries : public TreeChildSource {
public:
    std::int32_t TreeCnt() const override { return 3; }
    QString DataKbnStringFromIndex(std::int32_t i) const override
    {
        return i == 1 ? u"近隣地域"_s : i == 2 ? u"取引事例"_s : u"公示地"_s;
    }
    QString FugouStringFromIndex(std::int32_t i) const override
    {
        return i == 1 ? u"標準地1"_s : i == 2 ? u"12－3"_s : u"A－5－1"_s;
    }
};

// Opens the dialog through its Disp, grabs it once it is up (after the preparing step), closes
// it and saves the picture.
QImage shoot(const QString& name, const std::function<void()>& disp, const std::function<void(QDialog&)>& prepare = {})
{
    // The timer's lambda holds references to this function's locals, so disp must run an event
    // loop and return only after the lambda has fired. If no modal dialog is up, the picture stays
    // null and the size checks fail.
    QImage picture;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (prepare)
            prepare(*dialog);
        picture = dialog->grab().toImage();
        // Ends the modal loop, which lets disp return.
        dialog->close();
    });
    disp();
    // mkpath also succeeds when the folder exists, and a later run overwrites the pictures under
    // the same names.
    QDir().mkpath(u"/tmp/valmora-pickers"_s);
    picture.save(u"/tmp/valmora-pickers/"_s + name + u".png"_s);
    return picture;
}

// How many different colours the picture holds: text, frames and buttons bring many.
int colours(const QImage& image)
{
    // A null image has no width or height, so it counts 0 colours.
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

} // namespace

TEST(PickerScreenshots, EachPickerDrawsItsControls)
{
    TempDir program;
    AppPaths::setProgramFolder(program.path());
    MduValmora::SetKenShiFDCDPath(u"/media/cdrom/Data01"_s);

    FrmTreeChildList tree;
    // The temporary ThreeEntries lives until the whole Disp call ends, so the dialog can read from
    // it while it is open.
    const QImage treePicture = shoot(u"FrmTreeChildList"_s, [&] { tree.Disp(ThreeEntries(), 1); },
                                     [](QDialog& d) { d.findChild<QListWidget*>()->item(0)->setSelected(true); });
    FrmSpreadCursor cursor;
    const QImage cursorPicture = shoot(u"FrmSpreadCursor"_s, [&] { cursor.Disp(5); });
    FrmKenShiFd folder;
    const QImage folderPicture = shoot(u"FrmKenShiFd"_s, [&] { folder.Disp(u"東京都"_s); });

    // grab() works in device pixels, so the sizes agree at a display scale of 1.
    EXPECT_EQ(treePicture.size(), tree.size());
    EXPECT_EQ(cursorPicture.size(), cursor.size());
    EXPECT_EQ(folderPicture.size(), folder.size());
    // A blank form would show only a few colours, so the bound of 20 catches a picture without
    // drawn controls.
    for (const QImage* picture : {&treePicture, &cursorPicture, &folderPicture})
        EXPECT_GT(colours(*picture), 20);
    AppPaths::setProgramFolder(QString());
}
