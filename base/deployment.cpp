/*
 * Gathers the compiled-in settings in one object, made at first use, and derives the launch token
 * and memo key from its seeds with a shared exponent.
 */
#include "base/deployment.h"

#include "base/basehelpers.h"
#include "deployment_values.h"

namespace tokki {

const DeploymentSettings& Deployment() {
    // Filled by position, so the order must match the fields of DeploymentSettings.
    static const DeploymentSettings settings{
        TOKKI_DEPLOY_DIGEST_EXPONENT,
        TOKKI_DEPLOY_TOKEN_SEED,
        TOKKI_DEPLOY_MEMO_SEED,
        QString::fromUtf8(reinterpret_cast<const char*>(TOKKI_DEPLOY_CIPHER_KEY_TEXT)),
        QString::fromUtf8(reinterpret_cast<const char*>(TOKKI_DEPLOY_DEFAULT_LOGIN_PASSWORD)),
        QString::fromUtf8(reinterpret_cast<const char*>(TOKKI_DEPLOY_INITIAL_LOGIN_PASSWORD)),
    };
    return settings;
}

QString LaunchToken() {
    return MakeDigest(Deployment().tokenSeed, Deployment().digestExponent);
}

QString MemoKey() {
    return MakeDigest(Deployment().memoSeed, Deployment().digestExponent);
}

} // namespace tokki
