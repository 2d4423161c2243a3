// The mesh listing.  Pass 2 writes it after the output times are sorted and
// before the solver deck; a run that asks for the listing only ends here.
#include "preprocessor/mesh_listing.h"

#include <array>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/status.h"

namespace kurvo::edition3d {

namespace {
constexpr int kListingChannel = 8;
}

void WMESH(int iflag, const std::string& title, int numnp, int ncont, int nbeam, int ntruss,
           const ModelTables& t) {
    const int unit = kListingChannel;
    platform::open_channel(unit, iflag != 0 ? "MeshFile.Mes" : "PlotMesh.Mes", platform::OpenMode::New);
    platform::write_fmt(unit, "(A60)", title);
    platform::write_list(unit, " NUMNP   NCONT   NBEAM   NTRUSS  ");
    platform::write_fmt(unit, "(1X,I5,4(3X,I5))", numnp, ncont, nbeam, ntruss);
    platform::write_list(unit, "    NODAL COORDINATES ");
    platform::write_fmt(unit,
                        "('   NODE   ID  IDF            XC            YC            ZC ',"
                        "'            T            CF ')");
    for (int node = 1; node <= numnp; ++node)
        platform::write_fmt(unit, "(1X,I6,2I5,1X,5(E13.6,1X))", node, t.ID(node), t.IDF(node), t.X(node), t.Y(node),
                            t.Z(node), t.T(node), t.CF(node));
    if (ncont > 0) {
        platform::write_list(unit, "   ELEMENT INDEX ");
        platform::write_list(unit, "   NEL      I1     I2     I3     I4     I5     I6     I7     I8", "MATNO IDH");
        const std::array<std::int32_t, 10> zeros{};
        for (int element = 1; element <= ncont; ++element) {
            if (t.IELTYP(element) > 0)
                platform::write_fmt(unit, "(9(1X,I6),2I5)", element, t.IELEM.column(element));
            else
                platform::write_fmt(unit, "(9(1X,I6),2I5)", -element, std::span<const std::int32_t>(zeros));
        }
    }
    platform::write_list(unit, "    0");
    platform::write_list(unit, "    0");
    platform::close_channel(unit);
    if (iflag == 0) {
        END_PROG(kStatusChannel, 2);
        platform::stop_with_code(1);
    }
}

}  // namespace kurvo::edition3d
