// The solver's trace against gfortran: the checkpoint lines of the road up
// to a stop value, whether or not ELTEMP.DAT is asked for, compared with
// what a Fortran program writes for the same values in the same formats.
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

}  // namespace
