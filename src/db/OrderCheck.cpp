// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "OrderCheck.h"

#include "runtime/DictionaryOrder.h"
#include "runtime/Exception.h"

namespace velorin::db {

// The storage becomes shared so the scan and the interrupt lambda can both hold it. The verdict is
// shared between the job body and the completion callback, which reads it after the scan.
OrderCheck::OrderCheck(QObject* context, std::unique_ptr<TableStorage> storage,
                       std::vector<FieldDefinition> fields, int field, std::size_t records,
                       std::function<void()> broken)
    : m_verdict(std::make_shared<Verdict>()),
      m_job(
          context,
          [verdict = m_verdict, shared = std::shared_ptr<TableStorage>(std::move(storage)),
           fields = std::move(fields), field, records](BackgroundJob::Control& control) {
              // Lets the job stop the scan from outside by interrupting the storage. The hook is
              // cleared at the end so nothing reaches the storage through it afterwards.
              control.setInterrupt([shared] { shared->interrupt(); });
              RecordId expected = 0;
              QString previous;
              bool inOrder = true;
              try {
                  shared->scanIds(fields, {}, field, -1, [&](RecordId id, QStringView value) {
                      if (control.stopped())
                          return false;
                      // Each id must be the next of 1, 2, 3 and so on, and each value must not
                      // stand below the previous one. The first false ends the scan. The first
                      // record is compared with an empty previous.
                      inOrder = id == ++expected && DictionaryOrder::compare(previous, value) <= 0;
                      previous = value.toString();
                      return inOrder;
                  });
                  // A stopped job leaves no verdict. Otherwise the order is broken when any step
                  // failed or the count differs from the promise, e.g. 99 ids where records is
                  // 100.
                  verdict->broken = !control.stopped() && (!inOrder || expected != RecordId(records));
              } catch (const Exception&) {
                  // Unreadable or interrupted: the reads of the table itself will tell.
              }
              control.setInterrupt({});
          },
          [verdict = m_verdict, broken = std::move(broken)] {
              // A thrown read error leaves broken false, so broken() runs only on a definite
              // verdict.
              if (verdict->broken)
                  broken();
          },
          BackgroundJob::Priority::Low)
{
}

} // namespace velorin::db
