// Card group 9.3 of the 2D deck: the boundary node chains, kept at their
// positions for the solver deck, which carries them unchanged but for the
// node numbers.
#include "platform/io.h"
#include "preprocessor/debug.h"
#include "preprocessor/edition2d/main_program.h"

namespace kurvo::edition2d {

void read_chain_group(const ModelTables& t, PassCounts& n) {
    const int nconv = read_chain_count(kCardDeckChannel);
    WDEBUG(13.0f, 1);
    DECKP.chains = read_chains(kCardDeckChannel, nconv,
                               ChainTables{t.IDC, t.IDFNC, t.IDFNT, t.NODC, t.FMC, t.FMT, t.NODEC}, n.NUMNP,
                               DECKP.last_title);
    n.MAXNODC = DECKP.chains.MAXNODC;
}

}  // namespace kurvo::edition2d
