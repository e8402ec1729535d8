#pragma once

namespace qorv::bench {

// The purchase receipt list on `receipts` purchase receipts of an account set made from the
// template on `engine` ("sqlite" or "postgresql"), beside the fair bare and a bare
// QSqlQueryModel on the same statement; prints first screen and full load, best of `runs`.
// Throws DbError.
void receiptListBench(const char* engine, int receipts, int runs);

// The purchase receipt list's side of the resident-set measure (runResidentSide), in the bench's
// program started again for it.
int receiptListResidentSide();

}   // namespace qorv::bench
