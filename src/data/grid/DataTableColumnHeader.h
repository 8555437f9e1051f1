#pragma once

#include "data/grid/DataTableHeader.h"

#include <QLineEdit>

// The column names on top of a pane, with an optional second line of column
// ids and an in-place editor for renaming a column.
class DataTableColumnHeader : public DataTableHeader
{
    Q_OBJECT
public:
    DataTableColumnHeader(DataTableModel *model, QItemSelectionModel *selectionModel, Qt::Orientation orientation,
                          DataTableView *pane);

    void resizeHeader();
    void finishEditInProgress();
    bool isEditing() const { return editingSection != -1 && editor && editor->isVisible(); }
    int getEditingSection() const { return editingSection; }
    QLineEdit *nameEditor() const { return editor; }

signals:
    void commitHeaderData();
    void hideHeaderEditor(int section);
    void aboutToEdit(int section);
    void editDone(int section);
    void columnTitleModified();

public slots:
    // Commits the open name and opens the editor on the next or previous column.
    void editNextSection(bool forward);
    void showEditor(int section);
    void updateHeaderData();
    void hideEditor(int section);
    void doContextMenu(QPoint pos) override;
    void doSectionSliderChanged(int value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    void placeEditor();

    QLineEdit *editor = nullptr;
    int editingSection = -1;
};
