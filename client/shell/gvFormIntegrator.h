#pragma once

#include "client/data/ClientDataSet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vosk::shell {

// What a window tells the base classes about itself: its title, the table and key column of
// its new keys, and what its search dialog searches. A window sets these in its constructor;
// the lists are copies (assigning one copies its lines).
class TgvFormIntegrator : public QObject
{
public:
    explicit TgvFormIntegrator(QObject *parent = nullptr)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("gvFormIntegrator"));
    }

    QPointer<QWidget> StartControl; // focused when inserting or editing starts
    QString FieldIndex; // key column that the save fills with the table's maximum + 1
    QString TableName; // table whose maximum key the save asks for
    QString Titulo; // caption, title band, Edit menu, messages, search dialog title
    bool AutoInsert = false;
    QStringList FieldsWhere; // parent-key columns that restrict the maximum
    QStringList FieldsTitleWidth; // widths of the search result's columns
    QString FieldSearch; // field preselected in the search dialog
    QPointer<data::ClientDataSet> BaseClient; // reopened by the search dialog on the chosen row
    QStringList SQLFind; // the search statement without its condition
    QStringList InvisibleFields; // search result columns not shown
    int RowHeightPercent = 100;
};

} // namespace vosk::shell
