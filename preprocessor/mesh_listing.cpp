// The mesh listing.  Pass 2 writes it after the output times are sorted and
// before the solver deck; a run that asks for the listing only ends here.
#include "preprocessor/mesh_listing.h"

#include <array>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/main_values.h"
#include "preprocessor/status.h"

namespace kurvo {

namespace {
constexpr int kListingChannel = 8;
}

// Writes every node from 1 to numnp and every element slot from 1 to ncont; the edition's listing
// layout picks the record formats, and its deck form picks the coordinate count and node slots.
void WMESH(int iflag, const std::string& title, int numnp, int ncont, int nbeam, int ntruss,
           const ModelTables& t) {
    const int unit = kListingChannel;
    platform::open_channel(unit, iflag != 0 ? "MeshFile.Mes" : "PlotMesh.Mes", platform::OpenMode::New);
    platform::write_fmt(unit, "(A60)", title);
    platform::write_list(unit, " NUMNP   NCONT   NBEAM   NTRUSS  ");
    platform::write_fmt(unit, "(1X,I5,4(3X,I5))", numnp, ncont, nbeam, ntruss);
    platform::write_list(unit, "    NODAL COORDINATES ");
    const ListingLayout& layout = MAINP.build.edition.listing;
    const DeckForm& form = MAINP.build.edition.deck_form;
    platform::write_fmt(unit, layout.node_heading);
    for (int node = 1; node <= numnp; ++node) {
        // For 3D, k ends at 5 (x, y, z, T, CF). For 2D, Z is skipped and k ends at 4, matching the
        // four reals of the 2D node record.
        std::array<float, 5> values{};  // x, y, [z,] T, CF
        std::size_t k = 0;
        values[k++] = t.X(node);
        values[k++] = t.Y(node);
        if (form.coordinates == 3) values[k++] = t.Z(node);
        values[k++] = t.T(node);
        values[k++] = t.CF(node);
        platform::write_fmt(unit, layout.node_record, node, t.ID(node), t.IDF(node),
                            std::span<const float>(values).first(k));
    }
    if (ncont > 0) {
        platform::write_list(unit, "   ELEMENT INDEX ");
        platform::write_list(unit, layout.element_heading);
        // The node slots of the edition, MATNO and IDH.
        const std::size_t slots = static_cast<std::size_t>(form.element_nodes);
        // Ten entries are enough for eight node slots plus MATNO and IDH. MATNO and IDH always
        // come from IELEM rows 9 and 10, whatever the slot count.
        std::array<std::int32_t, 10> row{};
        for (int element = 1; element <= ncont; ++element) {
            // Clearing the row first means an empty slot writes zeros, not the previous element's
            // values.
            row.fill(0);
            if (t.IELTYP(element) > 0) {
                for (std::size_t slot = 0; slot < slots; ++slot) row[slot] = t.IELEM(static_cast<int>(slot) + 1, element);
                row[slots] = t.IELEM(9, element);
                row[slots + 1] = t.IELEM(10, element);
            }
            // An empty slot (IELTYP of 0 or less) is listed with its number negated and all values
            // zero.
            platform::write_fmt(unit, layout.element_record, t.IELTYP(element) > 0 ? element : -element,
                                std::span<const std::int32_t>(row).first(slots + 2));
        }
    }
    // Two zero records close the listing after the element lines.
    platform::write_list(unit, "    0");
    platform::write_list(unit, "    0");
    platform::close_channel(unit);
    if (iflag == 0) {
        END_PROG(kStatusChannel, 2);
        platform::stop_with_code(1);
    }
}

}  // namespace kurvo
