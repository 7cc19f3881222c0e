// Packing of board copies against a reference copy: whatever goes in comes
// back, what is like the reference packs small, and a damaged form is refused.
#include "game/copypack.h"

#include <gtest/gtest.h>

TEST(CopyPacker, GivesBackWhatItPacked)
{
    std::string reference;
    for (int i = 0; i < 300; ++i)
        reference += "piece" + std::to_string(i * 7919 % 1000) + ";";
    const C_CopyPacker packer(reference);

    std::string moved = reference;
    moved[100] = '#';
    moved[1500] = '#';
    std::string inserted = reference;
    inserted.insert(700, "a new piece here;");
    std::string removed = reference;
    removed.erase(200, 40);
    std::string unrelated(500, '\0');
    for (size_t i = 0; i < unrelated.size(); ++i)
        unrelated[i] = static_cast<char>(i * 131 + 7);
    const std::string cases[] = {reference, moved, inserted, removed, unrelated, "", "short",
                                 reference.substr(0, 7), reference + reference};
    for (const std::string& copy : cases)
    {
        std::string packed = "kept";
        packer.pack(copy.data(), copy.size(), packed);
        ASSERT_EQ(packed.substr(0, 4), "kept") << "appends";
        std::string back = "old";
        ASSERT_TRUE(packer.unpack(packed.data() + 4, packed.size() - 4, back)) << copy.size();
        EXPECT_EQ(back, copy);
    }

    // A copy much like the reference packs to a small part of its size.
    std::string packed;
    packer.pack(inserted.data(), inserted.size(), packed);
    EXPECT_LT(packed.size(), inserted.size() / 20);
}

TEST(CopyPacker, RefusesWhatItDidNotMake)
{
    const std::string reference(64, 'r');
    const C_CopyPacker packer(reference);
    std::string packed;
    const std::string copy = reference.substr(0, 40) + "tail";
    packer.pack(copy.data(), copy.size(), packed);
    std::string out;
    const std::string damaged[] = {
        "",                              // nothing at all
        packed.substr(0, packed.size() - 1), // cut short
        packed + "x",                    // more after the end
        std::string("\x05" "ab"),        // fewer bytes than it says
        std::string("\x00\x10\x7f", 3),  // a stretch past the reference
        std::string(12, '\xff'),         // a number that never ends
    };
    for (const std::string& d : damaged)
        EXPECT_FALSE(packer.unpack(d.data(), d.size(), out)) << d.size();
}
