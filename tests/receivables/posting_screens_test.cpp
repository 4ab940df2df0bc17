// The screens of a payment, key by key, as the user sees them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "posting_fixture.h"
#include "receivables/payment_posting.h"

namespace receivables {
namespace {

// Row gives all 80 columns of a screen line, so the expected text is filled to that width. An
// equal row then also proves that nothing stands to the right of the text.
std::string Padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

class PostingScreens : public PostingTest {
  protected:
    void Start() {
        // WaitIdle gives true once the posting waits for a key, when the screen has settled and
        // can be compared, and false once the posting has ended.
        platform.Start([] {
            PostPaymentOrDebit();
            return 0;
        });
        ASSERT_TRUE(platform.WaitIdle());
    }
    void Press(std::string_view keys) {
        platform.Type(keys);
        ASSERT_TRUE(platform.WaitIdle()) << platform.Screen();
    }
};

TEST_F(PostingScreens, APaymentFromTheHeaderToTheLedger) {
    constexpr int kBlackOnGrey = 0x70;
    Start();
    EXPECT_EQ(platform.Row(1), Padded("Current invoice# 100001 from record#  2 "));
    EXPECT_EQ(platform.Row(2),
              Padded("Billing Name: BAKER,BOB           33002        Invoice Date: 07-01-26"));
    EXPECT_EQ(platform.Row(3), Padded(" Balance due  $    60.00"));
    EXPECT_EQ(platform.Attribute(3, 1), kBlackOnGrey);
    EXPECT_EQ(platform.Row(4), std::string(80, '-'));
    EXPECT_EQ(platform.Row(6), Padded("Accounts Received: Processes customer payments and "));
    EXPECT_EQ(
        platform.Row(7),
        Padded(" debits (returned checks or corrections to credit incorrect payment entries):"));
    EXPECT_EQ(platform.Row(10), std::string(80, '-'));
    const std::string typePrompt =
        Padded("Type of transaction: (P)ayment or (D)ebit or <Esc> to cancel.");
    EXPECT_EQ(platform.Row(11), typePrompt);

    Press("x");
    EXPECT_EQ(platform.Row(1), Padded(" Press P or D "));
    EXPECT_EQ(platform.Row(2), std::string(80, ' '));
    EXPECT_EQ(platform.Row(11), typePrompt);

    Press("p");
    EXPECT_EQ(platform.Text(12, 1, 10), "Amount $  ");
    Press("30\r");
    EXPECT_EQ(platform.Row(14), Padded("Press F2 or Enter Payment date:    /  /"));
    // 112 is 0x70, black on grey again. The first digit of the date belongs in column 34; the
    // slashes already stand at 36 and 39.
    EXPECT_EQ(platform.Attribute(14, 34), 112);

    // The sixth digit leaves the date field, so no Enter is typed here; it would go to the method
    // of payment.
    Press("010588");
    EXPECT_EQ(platform.Text(14, 34, 8), "01/05/88");
    EXPECT_EQ(platform.Text(15, 1, 20), "Method of pymt.:    ");
    Press("CHECK 1234\r");
    EXPECT_EQ(platform.Row(18), Padded("IS INFORMATION CORRECT? y/n"));
    Press("x");
    // Two wrong keys were typed by now but one tune was played: the x at the type of transaction
    // is answered by its message alone.
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    EXPECT_EQ(platform.Row(19), Padded("Type 'Y' or 'N'"));

    Press("Y");  // to the invoice summary with the new entry, waiting for Enter
    EXPECT_EQ(platform.Text(13, 1, 40), "P             010588              $30   ");
    EXPECT_EQ(platform.Text(15, 1, 21), "BALANCE DUE:$   30.00");
    EXPECT_FALSE(folder.Exists("0188.dat")) << "nothing is written before the summary";
    // Key and not Press, because Press asserts that the posting waits for another key, and this
    // Enter ends it.
    platform.Key(key::Enter);
    EXPECT_FALSE(platform.WaitIdle()) << "the posting ends";
    EXPECT_EQ(platform.Text(1, 22, 39), " Writing payment to accounts received. ");
    EXPECT_TRUE(folder.Exists("0188.dat"));
}

}  // namespace
}  // namespace receivables
