#pragma once

#include <QComboBox>
#include <QVector>

class QAction;
class QMenu;

// The marker symbol of a plotted variable, kept as a marker id and drawn as
// the symbol. The items are the cells of the marker popup, in its order.
class MarkerTypeCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit MarkerTypeCombo(QWidget *parent = nullptr);

    void setTitle(const QString &text) { title = text; }
    void setShowValue(bool show);
    void initValues(int marker, bool show);
    int getMarker() const { return marker; }

    static int cellToMarker(int cell);
    static int markerToCell(int marker);

    QSize sizeHint() const override;
    void showPopup() override;

public slots:
    void receiveSelectionChanged(int cell);
    void receiveCurrentIndexChanged(int index) { receiveSelectionChanged(index); }

signals:
    void currentMarkerChanged(int marker);
    void showValueChanged(bool show);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void syncItem();

    QString title;
    QString barText;
    bool showValue = false;
    int marker = -1;
};

// Which points carry a marker: none, all, a fixed number, a percentage (in
// hundredths of a percent) or every n-th point. Keys cannot change it.
class ShowMarkersCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit ShowMarkersCombo(QWidget *parent = nullptr);

    void initValues(int type, int number, bool show, bool noNumbers);
    void setShowValue(bool show);
    int getType() const { return mapIndexToType(item); }
    int getNumber() const { return number; }

    static int mapTypeToIndex(int type);
    static int mapIndexToType(int index);
    void rebuildItems();
    void buildFixedNumMenu(QMenu *menu, int current);
    void buildPctNumMenu(QMenu *menu, int current);
    void buildEveryNthMenu(QMenu *menu, int current);

    void showPopup() override;

public slots:
    void receiveCurrentIndexChanged(int index);
    void doNoneSelected();
    void doAllSelected();
    void doFixedTriggered(QAction *action);
    void doPctTriggered(QAction *action);
    void doNthTriggered(QAction *action);

signals:
    void typeValueChanged(int type);
    void numValueChanged(int number);
    void showValueChanged(bool show);

private:
    void take(int newItem, int newNumber, bool withNumber);

    QVector<QString> itemTexts;
    bool showValue = false;
    int item = -1;
    int number = -1;
    bool noNumbers = false;
};
