// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "CustomFramingFrame.h"

#include "db/Table.h"
#include "widgets/core/GuardedHandler.h"
#include "widgets/core/TFont.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBMemo.h"
#include "widgets/data/TJvDBFindEdit.h"

#include <QPushButton>

namespace velorin::dictionary {

namespace {

// Layout values for the Spanish-to-English page. tabIcon 2 picks the third of the three listed
// icons, and headwordField names the grid's single column.
TLookupFrame::Design spanishToEnglish()
{
    TLookupFrame::Design d;
    d.pageSize = QSize(527, 602);
    d.tabSize = QSize(523, 573);
    d.tabCaption = QStringLiteral("Espanol-English");
    d.tabIcons = {QStringLiteral(":/dictionary/flag-uk.svg"), QStringLiteral(":/dictionary/flag-tr.svg"),
                  QStringLiteral(":/dictionary/flag-es.svg")};
    d.tabIcon = 2;
    d.tableName = QStringLiteral("esptoeng.db");
    d.preset = QStringLiteral("esp");
    d.headwordField = QStringLiteral("Esp");
    d.headwordTitle = QStringLiteral("Espanol");
    d.selectorAt = QPoint(128, 112);
    d.checkBox1At = QPoint(96, 144);
    d.checkBox2At = QPoint(96, 144);
    d.resetAt = QPoint(200, 88);
    return d;
}

} // namespace

TFmeCustomFraming::TFmeCustomFraming(QWidget* parent) : TLookupFrame(parent, spanishToEnglish())
{
    setObjectName(QStringLiteral("FmeCustomFraming"));
    Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Significar"));

    // memoUnderLabel and memoBelow get no data source or field here, unlike DBMemo3, so they are
    // not bound to the table.
    memoUnderLabel = addMemo(QString(), QRect(336, 15, 180, 50));
    paintBlack(memoUnderLabel);
    memoUnderLabel->setFont(widgets::designFont(QStringLiteral("Verdana"), 12, true));
    memoUnderLabel->setDataReadOnly(true);

    memoBelow = addMemo(QString(), QRect(336, 544, 185, 21));
    memoBelow->setDataReadOnly(true);

    DBMemo3 = addMemo(QStringLiteral("DBMemo3"), QRect(336, 64, 180, 473));
    paintBlack(DBMemo3);
    DBMemo3->setFont(widgets::designFont(QStringLiteral("Verdana"), 11, true));
    DBMemo3->setDataReadOnly(true);
    DBMemo3->setWordWrap(true);
    // The translation memo reads the Eng field through DataSource1, the same source the base frame
    // gives the grid and search box, so all of them work on one current record.
    DBMemo3->setDataSource(DataSource1);
    DBMemo3->setDataField(QStringLiteral("Eng"));

    // RzBitBtn1 is the last stop of the base frame's tab chain, so the three memos follow the
    // Reset button in this order.
    setTabOrder(RzBitBtn1, memoUnderLabel);
    setTabOrder(memoUnderLabel, memoBelow);
    setTabOrder(memoBelow, DBMemo3);

    connect(RzBitBtn1, &QPushButton::clicked, this,
            widgets::guarded(this, &TFmeCustomFraming::RzBitBtn1Click));

    // The table opens last, once DBMemo3 is bound to its field.
    Table2->open();
}

void TFmeCustomFraming::RzBitBtn1Click()
{
    // Delegates to the search box; nothing else on the page is touched here.
    yulFindEdit1->ClearSearch();
}

} // namespace velorin::dictionary
