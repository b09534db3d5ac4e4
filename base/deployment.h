#pragma once
// The deployment settings: values chosen once for the whole system and
// compiled into every program (see the README for how to set them).

#include <QString>

namespace tokki {

struct DeploymentSettings {
    long double digestExponent;
    long double tokenSeed;
    long double memoSeed;
    QString cipherKeyText;
    QString defaultLoginPassword;
    QString initialLoginPassword;
};

const DeploymentSettings& Deployment();

// MakeDigest(TokenSeed): what the entry program sends and every print program expects.
QString LaunchToken();
// MakeDigest(MemoSeed): the key of the memo field of the survey data file.
QString MemoKey();

} // namespace tokki
