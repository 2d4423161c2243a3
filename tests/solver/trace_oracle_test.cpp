// The solver's trace against gfortran: the checkpoint lines of the road up
// to a stop value, whether or not ELTEMP.DAT is asked for, and the size
// block of the fixed-capacity builds, each compared with what a Fortran
// program writes for the same values in the same formats.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/solver/deck_builder.h"
#include "tests/support/gfortran.h"
#include "tests/support/temp_run.h"

namespace {

using testsupport::lines_of;
using testsupport::read_file;
using testsupport::run_program;

struct Edition {
    const char* name;
    const char* program;      // sized build
    const char* fixed;        // fixed-capacity build
    const char* control;      // debug control file
    const char* trace;        // trace file
    void (*write_deck)(std::int32_t IELTEMP);
};

const Edition kEditions[] = {
    {"3D", "ZoltT3i", "ZoltT3L", "Zolt_T3.dat", "Zolt_T3.deb",
     [](std::int32_t IELTEMP) {
         decktest::TestDeck deck = decktest::small_model();
         deck.model.IELTEMP = IELTEMP;
         deck.write("ZOT3IP.DAT");
     }},
    {"2D", "ZoltT2i", "ZoltT2L", "Zolt_T2.dat", "Zolt_T2.deb",
     [](std::int32_t IELTEMP) {
         decktest::TestDeck2D deck = decktest::small_model_2d();
         deck.model.IELTEMP = IELTEMP;
         deck.write("ZOT2IP.DAT");
     }},
};

std::string gfortran_output(const std::string& body) {
    std::string output;
    EXPECT_TRUE(testsupport::run_gfortran("program oracle\n  implicit none\n" + body + "end program oracle\n", output))
        << output;
    return output;
}

// Stop value 6: the trace holds its head and checkpoints 1 to 6 (5 only with
// ELTEMP.DAT) and is closed at 6, for both editions and both values of
// IELTEMP.
TEST(TraceOracle, CheckpointSixClosesTheTraceWhetherOrNotElementTemperaturesAreAskedFor) {
    for (const Edition& e : kEditions) {
        for (const std::int32_t IELTEMP : {0, 1}) {
            SCOPED_TRACE(std::string(e.name) + " IELTEMP " + std::to_string(IELTEMP));
            testsupport::TempRun run;
            run.write(run.data_dir() / "DEBUG" / e.control, "1 6\n");
            e.write_deck(IELTEMP);
            ASSERT_EQ(run_program(e.program, run.work(), run.home()).exit_status, 0);
            ASSERT_EQ(read_file(run.data_dir() / "ZOLTMS.DAT"), "           0\n");
            std::ostringstream body;
            body << "  integer(4) :: level\n  level = 1\n"
                 << "  write(*,*) 'Start Debugging ... '\n  write(*,*) 'iDEBUG = ', level\n";
            for (const int pass : {1, 2, 3, 4, 5, 6}) {
                if (pass == 5 && IELTEMP != 1) continue;
                body << "  write(*,'('' Pass '',F4.0)') " << pass << ".0\n";
            }
            EXPECT_EQ(read_file(run.work() / e.trace), gfortran_output(body.str()));
        }
    }
}

// Trace level 11 in the fixed-capacity builds: the size block's 32-bit
// counts N_IA4, N_IB4 and N_RA8 print as a 32-bit integer prints, N_RC8 and
// N_TOT as 64-bit ones.
TEST(TraceOracle, FixedCapacitySizeBlockPrintsEachCountAtItsOwnWidth) {
    for (const Edition& e : kEditions) {
        SCOPED_TRACE(e.name);
        testsupport::TempRun run;
        run.write(run.data_dir() / "DEBUG" / e.control, "11 100\n");
        e.write_deck(0);
        ASSERT_EQ(run_program(e.fixed, run.work(), run.home()).exit_status, 0);
        const std::vector<std::string> trace = lines_of(read_file(run.work() / e.trace));
        std::size_t at = 0;
        while (at < trace.size() && trace[at] != "  ARRAY ALLOCATION INFO ") ++at;
        ASSERT_LE(at + 6, trace.size()) << read_file(run.work() / e.trace);
        const std::vector<std::string> block(trace.begin() + static_cast<std::ptrdiff_t>(at),
                                             trace.begin() + static_cast<std::ptrdiff_t>(at + 6));
        // The counts as our block gives them, written again by gfortran.
        std::int64_t counts[5];
        for (int k = 0; k < 5; ++k) counts[k] = std::stoll(block[static_cast<std::size_t>(k) + 1].substr(10));
        std::ostringstream body;
        body << "  integer(4) :: n_ia4, n_ib4, n_ra8\n  integer(8) :: n_rc8, n_tot\n"
             << "  n_ia4 = " << counts[0] << "\n  n_ib4 = " << counts[1] << "\n  n_ra8 = " << counts[2] << "\n"
             << "  n_rc8 = " << counts[3] << "_8\n  n_tot = " << counts[4] << "_8\n"
             << "  write(*,*) ' ARRAY ALLOCATION INFO '\n"
             << "  write(*,*) ' N_IA4  = ', n_ia4\n  write(*,*) ' N_IB4  = ', n_ib4\n"
             << "  write(*,*) ' N_RA8  = ', n_ra8\n  write(*,*) ' N_RC8  = ', n_rc8\n"
             << "  write(*,*) ' N_TOT  = ', n_tot\n";
        EXPECT_EQ(block, lines_of(gfortran_output(body.str())));
    }
}

}  // namespace
