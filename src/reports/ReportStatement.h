#pragma once

#include "reports/ReportData.h"

// "DBStatement": one record that reconciles the span from the records, the
// bookings of the fund list and the closed trades of the history:
//   Balance_Start + Deposits - Withdrawals + RealisedPL - Commission + Swap
//     + Adjustments = Balance_End
// Withdrawals and Commission are what was taken (positive); Swap holds the
// trades' premiums and booked interest; Adjustments the other bookings.
// Balance_Server is the server's closing balance of the span, Difference
// Balance_End - Balance_Server, and Mismatch the text saying so (empty when they
// agree to the cent). Unavailable when any of the three sets is.
ReportDataset StatementDataset(const ReportDataset &summary, const ReportDataset &funds,
                               const ReportDataset &history, const QString &mismatchText);
