#pragma once
// The preview window "印刷イメージ" of a preview job: the job's pages, paged through and zoomed,
// printed from here (the shown page or all of them) in a number of copies.
#include "reports/kit/MduPrint.h"

#include <QDialog>
#include <QVector>

class NumberInput;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

class VR_PREV : public QDialog {
    Q_OBJECT
public:
    explicit VR_PREV(QWidget* parent = nullptr);
    ~VR_PREV() override; // stores the window's place

    // The end of a preview job: the window over the job's pages with the copies, modal.
    static void Show(const QVector<MduPrint::PreviewPage>& pages, std::int32_t copies);

    // Page label 1, the page count, the page buttons on only for two pages or more.
    void Refresh_Botton();
    // Zoom lists refilled (whole page), the paper label, zoom 100; modal until closed.
    void Disp();

    // Zoom steps of the list and the smallest and largest zoom.
    static constexpr int kZoomMin = 25;
    static constexpr int kZoomMax = 400;
    static constexpr int kZoomStep = 25;

    int ShownPage() const { return m_page; }
    int PageCount() const;
    // The zoom the page is drawn at, in percent: the chosen one, or the whole page's fit.
    double Zoom() const;
    QSize PageSize() const; // the drawn page in pixels

    QComboBox* cmbZoomMode() const { return m_zoomMode; }
    QComboBox* cmbZoom() const { return m_zoom; }
    NumberInput* ImNumber1() const { return m_copies; }
    QLabel* lblPage() const { return m_pageText; }
    QLabel* lblMaxPage() const { return m_maxPage; }
    QLabel* LblPaperInfo() const { return m_paperInfo; }
    // 1 last, 2 next, 3 previous, 4 first.
    QPushButton* Command(int index) const { return m_nav[index - 1]; }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void CsCmdPrintSingle_Click();
    void CsCmdPrintAll_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillZoomLists();
    void setPage(int page);
    void enableStepButtons();
    // Copies of the box, 1 for 0.
    int copies() const;
    void render();

    QComboBox* m_zoomMode;
    QComboBox* m_zoom;
    NumberInput* m_copies;
    QScrollArea* m_view;
    QLabel* m_sheet;
    QLabel* m_pageText;
    QLabel* m_maxPage;
    QLabel* m_paperInfo;
    QPushButton* m_nav[4];
    QVector<MduPrint::PreviewPage> m_pages; // the pages of the job shown
    int m_page = 1;
    double m_percent = 100;
};
