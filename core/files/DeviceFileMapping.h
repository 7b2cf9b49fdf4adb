#pragma once
// Between the device object with its downloaded sessions and the content of a data file: what a
// save writes and what opening a file puts back.
#include "core/files/DataFileError.h"
#include "core/files/DataFileImage.h"

#include <optional>

class Dorvat;
class SessionStore;

namespace devicefile {

// The file content for what `dorvat` and `store` hold. Refused when the file could not carry the
// data faithfully: records of another size than the format gives the model (RecordSizeMismatch),
// or a store that does not match the session table (SessionsMismatch); both with the two counts;
// and a block the file would carry while the logger's block is unknown (AdjustmentUnknown).
std::optional<DataFileImage> imageFromDevice(const Dorvat& dorvat, const SessionStore& store,
                                             DataFileProblem* problem = nullptr);

// Replaces the device object's identity, configuration, period, session table, adjustment block
// and sessions by the file's, as opening a file does. The logger state and record counter are
// reset: a file holds no running session. An image of inconsistent sizes changes nothing and
// gives false.
bool applyImageToDevice(const DataFileImage& image, Dorvat& dorvat, SessionStore& store);

// Whether any session holds a whole record: a save without one is refused by the caller.
bool hasRecords(const Dorvat& dorvat, const SessionStore& store);

} // namespace devicefile
