#include "reader/model_cards.h"

#include "reader/card_reading.h"
#include "reader/echo_formats.h"
#include "reader/reader_state.h"

namespace rzolt {

ModelPassEnd READ_MODEL_PASS() {
    const platform::View1<float> VALUES = VALUES_VIEW();

    // Title.
    ECHO_TEXT_LINE(CH_CARDS, CH_DECK);

    // Card 2.1; its fifth value is 0 unless given.
    VALUES(5) = 0.0f;
    CKNVAR(CH_CARDS, "2.1", 4, 5, VALUES);
    ECHO(CH_DECK, 'a', truncate_to_int(VALUES(1)), truncate_to_int(VALUES(2)), truncate_to_int(VALUES(3)),
         truncate_to_int(VALUES(4)), truncate_to_int(VALUES(5)));

    // The cards from card 3.1 on are read by the model card groups as they
    // are added; until then the pass ends here as a model without elements.
    return ModelPassEnd::NoElements;
}

}  // namespace rzolt
