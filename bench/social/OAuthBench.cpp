// Signing a request with ten parameters (building the request, its base
// string, the HMAC-SHA1 and the header), beside one bare HMAC-SHA1 of the same
// base string: the gap is what the parameter handling costs.
#include "social/QNOAuthRequest.h"

#include <QMessageAuthenticationCode>
#include <benchmark/benchmark.h>

namespace {
QNOAuthRequest tenParameterRequest() {
  QNOAuthRequest::Parameters params;
  for (int i = 0; i < 10; ++i)
    params.append({QStringLiteral("param%1").arg(i), QStringLiteral("value %1 & more").arg(i)});
  return QNOAuthRequest(QStringLiteral("https://api.example.com/1/statuses/update.json"),
                        {QStringLiteral("xvz1evFS4wEEPTGEFPHBog"),
                         QStringLiteral("kAcSOqF21Fu85e7zjz7ZN2U4ZRhfV3WpwPAoE3Z7kBw")},
                        {QStringLiteral("370773112-GmHxMAgYyLbNEtIKZeRNFsMKPR9EyMZeS9weJAEb"),
                         QStringLiteral("LswwdoUaIvS8ltyTt5jkRh4J50vUPVVHtR2YPi5kE")},
                        params, "POST");
}
} // namespace

static void oauth_sign(benchmark::State &state) {
  for (auto _ : state) {
    const QNOAuthRequest request = tenParameterRequest();
    benchmark::DoNotOptimize(request.authorizationHeader());
  }
}
BENCHMARK(oauth_sign);

static void oauth_sign_bare_hmac(benchmark::State &state) {
  const QByteArray base = tenParameterRequest().signatureBaseString();
  const QByteArray key = "kAcSOqF21Fu85e7zjz7ZN2U4ZRhfV3WpwPAoE3Z7kBw&"
                         "LswwdoUaIvS8ltyTt5jkRh4J50vUPVVHtR2YPi5kE";
  for (auto _ : state)
    benchmark::DoNotOptimize(QMessageAuthenticationCode::hash(base, key, QCryptographicHash::Sha1));
}
BENCHMARK(oauth_sign_bare_hmac);
