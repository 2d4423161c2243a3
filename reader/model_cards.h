// The head of the model, read once per model pass: the title, card groups 2
// and 3, the node count and scale record, the node cards, card 5.1 and, with
// elements, the materials and the element cards.
#pragma once

namespace rzolt {

struct ReaderEdition;

// How a model pass ended, which decides whether a second pass follows.
enum class ModelPassEnd {
    NoElements,     // card 5.1 gave no elements: no materials, no element cards
    ShortElements,  // element cards in the short form (they may mark nodes)
    LongElements,   // element cards in the long form
};

namespace edition3d {

// One model pass from channel 5 (model cards) and the mesh copy (node and
// element cards in the 3D forms), echoed into the card deck.
ModelPassEnd READ_MODEL_PASS(const ReaderEdition& edition);

// The scale record of the 3D reader: the coordinates are taken as they stand,
// scale factor 1.0 and x offset 0.0.
void write_fixed_scale();

}  // namespace edition3d

}  // namespace rzolt
