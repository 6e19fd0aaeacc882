#pragma once

#include "AppError.h"

namespace zanvoro {

// Every failure of reading a Jet file: not a Jet file, a wrong password, a damaged file, a helper that
// crashed, ran out of time or sent garbage, a missing table.
class JetError : public AppError {
public:
    using AppError::AppError;
};

} // namespace zanvoro
