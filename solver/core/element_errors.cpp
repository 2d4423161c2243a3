// Error stops of the element routines: the lines go to the console and to
// ERROR.TMP, then the run ends through the solver's error end.
#include "solver/core/element_errors.h"

#include <string>

#include "platform/host.h"
#include "platform/io.h"
#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt {

namespace {

// One formatted line, first on the console, then in ERROR.TMP.
template <class... Args>
void report(std::string_view format, const Args&... args) {
    platform::write_fmt(platform::kConsole, format, args...);
    if (platform::channel_open(IUERR)) platform::write_fmt(IUERR, format, args...);
}

[[noreturn]] void end_with_error() {
    PROGRAMEND(IUEND, IUERR, 1);
    platform::stop_with_message(" PROGRAM IS TERMINATED DUE TO ERROR ");
}

// The first lines of a zero-Jacobian stop: the element and the determinant.
void zero_jacobian_head(int N, double det) {
    open_error_file();
    report("(' ERROR, ZERO JACOBIAN FOR ELEMENT = ',I5)", N);
    platform::write_list(platform::kConsole, " DETERMINANT OF JACOBIAN = ", det);
    if (platform::channel_open(IUERR)) platform::write_list(IUERR, " DETERMINANT OF JACOBIAN = ", det);
}

}  // namespace

void ZERO_JACOBIAN_STOP(int N, double det, const SlotValues& XX, const SlotValues& YY, const SlotValues& ZZ) {
    zero_jacobian_head(N, det);
    for (int K = 1; K <= 8; ++K) {
        report("(' K = ',I2,' X = ',ES12.5,' Y = ',ES12.5,' Z = ',ES12.5)", K, XX(K), YY(K), ZZ(K));
    }
    end_with_error();
}

void ZERO_JACOBIAN_STOP(int N, double det, const PlaneSlotValues& XX, const PlaneSlotValues& YY) {
    zero_jacobian_head(N, det);
    for (int K = 1; K <= 4; ++K) {
        report("(' K = ',I2,' X = ',ES12.5,' Y = ',ES12.5)", K, XX(K), YY(K));
    }
    end_with_error();
}

void NEGATIVE_VOLUME_STOP(int M) {
    open_error_file();
    report("(' NEGATIVE VOLUME IN ELEMENT NO : ',I6)", M);
    end_with_error();
}

void TEMPERATURE_NAN_STOP(int N, int node) {
    open_error_file();
    report("(' ERROR, TEMPERATURE NOT A NUMBER IN ELEMENT = ',I5)", N);
    report("(' AT NODE = ',I6)", node);
    end_with_error();
}

void MATERIAL_FUNCTION_STOP(int M, int K, std::string_view reason) {
    open_error_file();
    report("(' ERROR, MATERIAL ',I5,' USES TEMPERATURE FUNCTION ',I5)", M, K);
    report("(A)", reason);
    end_with_error();
}

}  // namespace zolt
