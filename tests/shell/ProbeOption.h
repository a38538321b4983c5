#pragma once
// A test-only settings dialog registered as "FrmOption": its Disp stores the card-storage folder
// it is given (nothing when empty), counts the openings and reports the settings done.
#include <QWidget>

class ProbeOption : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE bool Disp();

    // Registers the dialog; each opening stores the folder.
    static void Register(const QString& cardFolder);
    static int openings;
};
